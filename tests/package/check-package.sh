#!/usr/bin/env bash
# Installs the built project into a scratch prefix, then builds programs outside the project
# against the installed CMake package and runs them: the consumer here, and the guide's
# programs (examples/guide, shown in docs/guide.md), each headless, each checking what it drew.
set -euo pipefail
build_dir="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
guide="$here/../../examples/guide"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
cmake --install "$build_dir" --prefix "$scratch/prefix" >/dev/null

# Configures and builds the project in $1 as build folder $2 against the installed package.
build_outside() {
  cmake -S "$1" -B "$scratch/$2" -G Ninja -DCMAKE_PREFIX_PATH="$scratch/prefix" >/dev/null
  cmake --build "$scratch/$2" >/dev/null
}

build_outside "$here/consumer" consumer
"$scratch/consumer/consumer"

build_outside "$guide" guide
for program in graph-in-code graph-from-form tile-strip; do
  "$scratch/guide/guide-$program" --headless 100 "$scratch/$program.png"
done
# The form made in code and the one read from its description are the same window.
cmp "$scratch/graph-in-code.png" "$scratch/graph-from-form.png"
