#!/usr/bin/env bash
# Fails when Doxygen's log has a warning outside the headers that cmake/Docs.cmake lists as not
# yet documented; shows each such warning, and counts the others per header.
#   check-doc-warnings.sh LOG "ROOT;ROOT..." "HEADER;HEADER..."
# Paths in the log are under the build's include roots; they are shown as a program includes
# them ("ui/forms/Form.h").
set -euo pipefail
log="$1"
IFS=';' read -r -a roots <<<"$2"
unfinished=";$3;"
[ -f "$log" ] || { echo "no log of Doxygen's: $log" >&2; exit 1; }
shown="$(mktemp)"
trap 'rm -f "$shown"' EXIT
strip=()
for root in "${roots[@]}"; do strip+=(-e "s|$root/||g"); done
sed "${strip[@]}" "$log" | awk -v unfinished="$unfinished" -v shown="$shown" '
  # A line that names no file:line continues the warning before it.
  !/^[^: ]+:[0-9]+: / { if (last_shown) print > shown; next }
  {
    header = $0; sub(/:.*/, "", header)
    if (index(unfinished, ";" header ";")) { count[header]++; last_shown = 0 }
    else { print > shown; last_shown = 1; failing++ }
  }
  END {
    for (h in count) printf "not yet documented (temporary): %s: %d warnings\n", h, count[h] | "sort"
    close("sort")
    exit failing > 0
  }' || { cat "$shown"; echo "documentation warnings above: the API reference must have none" >&2; exit 1; }
