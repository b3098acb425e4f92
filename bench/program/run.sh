#!/bin/sh
# Builds (Release) and runs the program benchmark: the demonstration against the floor program,
# each in a window on an X server of its own, pinned, one after the other and again.
#   bench/program/run.sh [--seconds N] [--rounds N] [--program-core C] [--x-core C]
# BUILD_DIR (default build-release) is the build folder.
set -eu
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
BUILD="${BUILD_DIR:-$ROOT/build-release}"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVANTREL_BUILD_TESTS=OFF >/dev/null
cmake --build "$BUILD" --target vantrel-demo program_bench program_floor program_present_log \
  program_bench_files >/dev/null
P="$BUILD/bench/program"
exec "$P/program_bench" "$@" "$BUILD/demo/vantrel-demo" "$P/program_floor" "$P/demo.frames" \
  "$P/libprogram_present_log.so"
