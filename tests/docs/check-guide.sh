#!/usr/bin/env bash
# The guide shows its programs as they are: each code block after a line
#   <!-- example: examples/guide/File.cpp [part] -->
# holds the lines of that file between its two "// [part]" lines (the whole file without a
# part). Fails, showing the difference, when a block differs; with --update, writes the
# blocks from the files instead.
#   check-guide.sh [--update] GUIDE ROOT
set -euo pipefail
update=false
if [ "${1:-}" = "--update" ]; then update=true; shift; fi
guide="$1"
root="$2"
rendered="$(mktemp)"
trap 'rm -f "$rendered"' EXIT
awk -v root="$root" '
  function fail(what) { printf "%s:%d: %s\n", FILENAME, FNR, what > "/dev/stderr"; failed = 1; exit 1 }
  # Prints the lines of `file` between the two "// [part]" lines, or all of it.
  function show(file, part,    line, inside, found, status) {
    inside = (part == ""); found = inside
    while ((status = getline line < file) > 0) {
      if (part != "" && line ~ ("^[ \t]*// \\[" part "\\][ \t]*$")) {
        if (inside) { inside = 0; break }
        inside = 1; found = 1; continue
      }
      if (inside) print line
    }
    if (status < 0) fail("cannot read " file)
    close(file)
    if (!found) fail("no part [" part "] in " file)
  }
  skipping { if ($0 ~ /^```/) { skipping = 0; print } ; next }
  match($0, /^<!-- example: [^ ]+( \[[^]]+\])? -->$/) {
    print
    n = split($0, word, " ")
    file = word[3]; part = ""
    if (n == 5) { part = word[4]; gsub(/[][]/, "", part) }
    if ((getline fence) <= 0 || fence !~ /^```/) fail("no code block after the example line")
    print fence
    show(root "/" file, part)
    skipping = 1
    next
  }
  { print }
  END { if (skipping && !failed) fail("a code block is not closed") }
' "$guide" >"$rendered"
if $update; then
  cat "$rendered" >"$guide"
elif ! diff -u "$guide" "$rendered"; then
  echo "$guide shows its examples otherwise than they are: $0 --update $guide $root" >&2
  exit 1
fi
