#!/usr/bin/env bash
# Fails when Doxygen's log has a warning, and shows each one.
#   check-doc-warnings.sh LOG "ROOT;ROOT..."
# Paths in the log are under the build's include roots; they are shown as a program includes
# them ("ui/forms/Form.h").
set -euo pipefail
log="$1"
IFS=';' read -r -a roots <<<"$2"
[ -f "$log" ] || { echo "no log of Doxygen's: $log" >&2; exit 1; }
[ -s "$log" ] || exit 0
strip=()
for root in "${roots[@]}"; do strip+=(-e "s|$root/||g"); done
sed "${strip[@]}" "$log"
echo "documentation warnings above: the API reference must have none" >&2
exit 1
