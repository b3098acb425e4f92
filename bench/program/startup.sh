#!/bin/sh
# Where the start-up's time goes: runs the demonstration and the floor program one after the
# other, N times each, pinned as in the benchmark (the program to one core, its X server, an Xvfb
# of its own, to another), with the preload library program_startup_log, and prints for each the
# median over the runs of every call it notes: milliseconds of wall clock since the libraries
# were loaded, and of the process's CPU time since then. The difference of two lines is a phase.
#   bench/program/startup.sh [--runs N] [--program-core C] [--x-core C]
# BUILD_DIR (default build-release) is the build folder, as for run.sh.
set -eu
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
BUILD="${BUILD_DIR:-$ROOT/build-release}"
RUNS=8 PCORE=14 XCORE=13
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) RUNS="$2"; shift ;;
    --program-core) PCORE="$2"; shift ;;
    --x-core) XCORE="$2"; shift ;;
    *) echo "usage: $0 [--runs N] [--program-core C] [--x-core C]" >&2; exit 2 ;;
  esac
  shift
done
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVANTREL_BUILD_TESTS=OFF >/dev/null
cmake --build "$BUILD" --target vantrel-demo program_floor program_startup_log \
  program_bench_files >/dev/null
P="$BUILD/bench/program"
. "$ROOT/bench/program/pinned_x.sh"
start_pinned_x "$XCORE"
export DISPLAY="$XDISPLAY"
# One run: the program for half a second (its start-up is over within a tenth), then SIGTERM,
# which it takes as closing its window and ends normally, writing the log.
run() {
  log="$WORK/$1.log"
  shift
  timeout -s TERM 0.5 taskset -c "$PCORE" env VANTREL_STARTUP_LOG="$log" \
    LD_PRELOAD="$P/libprogram_startup_log.so" "$@" >/dev/null 2>&1 || true
}
i=0
while [ "$i" -lt "$RUNS" ]; do
  run demo "$BUILD/demo/vantrel-demo"
  run floor "$P/program_floor" "$P/demo.frames"
  i=$((i + 1))
done
# The n-th note of each call in a run is matched with the n-th of the others; medians per note.
summary() {
  awk -v name="$1" '
    $1 == "end" { runs++; delete seen; next }
    { key = $3 " " $4; n = ++seen[key]; if (n > 1) key = key " #" n
      if (!(key in first)) { order[++keys] = key; first[key] = 1 }
      count[key]++; wall[key, count[key]] = $1; cpu[key, count[key]] = $2 }
    function median(a, key, c,    i, j, t, v) {
      for (i = 1; i <= c; i++) v[i] = a[key, i]
      for (i = 2; i <= c; i++) for (j = i; j > 1 && v[j - 1] > v[j]; j--) {
        t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
      return c % 2 ? v[(c + 1) / 2] : (v[c / 2] + v[c / 2 + 1]) / 2
    }
    END {
      printf "%s, %d runs: median ms since the libraries were loaded (wall, CPU)\n", name, runs
      for (k = 1; k <= keys; k++) { key = order[k]
        if (count[key] * 2 >= runs)
          printf "%8.2f %8.2f  %s\n", median(wall, key, count[key]), median(cpu, key, count[key]), key }
    }' "$WORK/$2.log"
}
summary "vantrel-demo" demo
echo
summary "program_floor" floor
