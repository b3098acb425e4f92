#!/usr/bin/env bash
# Builds each include probe of the build directory $1 on its own and checks the outcome each
# expects: "compiles", or "refused" with the compiler naming the header it could not find.
# Arguments after the directory: probe:expectation:header.
set -uo pipefail
build_dir="$1"
shift
failures=0
for probe in "$@"; do
  IFS=: read -r name expect header <<<"$probe"
  output=$(cmake --build "$build_dir" --target "probe_$name" 2>&1)
  status=$?
  if [ "$expect" = compiles ] && [ $status -ne 0 ]; then
    echo "FAIL $name: $header should compile:"
    echo "$output"
    failures=$((failures + 1))
  elif [ "$expect" = refused ] && [ $status -eq 0 ]; then
    echo "FAIL $name: $header compiled, but this target must not see it"
    failures=$((failures + 1))
  elif [ "$expect" = refused ] && ! grep -qF "$header: No such file or directory" <<<"$output"; then
    echo "FAIL $name: refused, but not for the header $header:"
    echo "$output"
    failures=$((failures + 1))
  else
    echo "ok   $name: $header $expect"
  fi
done
exit $((failures > 0))
