#!/usr/bin/env bash
# Fails when two tests of the suite in the build directory $1 share a name: CTest would run
# only one of them under that name, and a failure could not say which case it was.
set -euo pipefail
names=$(ctest --test-dir "$1" -N | sed -n 's/^ *Test *#[0-9]*: //p')
[ -n "$names" ] || { echo "no tests listed in $1"; exit 1; }
twice=$(sort <<<"$names" | uniq -d)
if [ -n "$twice" ]; then
  echo "test names listed more than once:"
  echo "$twice"
  exit 1
fi
echo "$(wc -l <<<"$names") test names, each once"
