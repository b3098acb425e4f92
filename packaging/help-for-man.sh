#!/bin/sh
# Prints the --help of the program $VANTREL_MAN_PROGRAM as help2man reads a synopsis: the first
# line "Usage: ...", each further usage line "   or: ...", and a usage line broken over two
# joined again.
"$VANTREL_MAN_PROGRAM" --help | awk '
  usage && /^$/ { usage = 0; print line; print; next }
  NR == 1 { sub(/^usage: /, "Usage: "); line = $0; usage = 1; next }
  usage && /^       [^ ]/ { print line; sub(/^       /, "   or: "); line = $0; next }
  usage && /^        / { text = $0; sub(/^ +/, "", text); line = line " " text; next }
  { print }
  END { if (usage) print line }'
