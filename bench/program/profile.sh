#!/bin/sh
# Where a program's CPU goes per tick: perf's clock samples (-e cpu-clock, every 25 µs) of the
# demonstration (or of the floor program with --floor) for N seconds at 100 ticks a second, the
# program pinned to one core and its own X server (Xvfb) to another, as in the benchmark.
# Prints microseconds per tick for the kernel, the program's own code (its binary, which holds
# the class library), the C library and the other libraries, then the program's own symbols.
# --demo PATH profiles another build of the demonstration (another commit's) the same way.
#   bench/program/profile.sh [--floor | --demo PATH] [--seconds N] [--program-core C] [--x-core C]
# BUILD_DIR (default build-release) is the build folder, as for run.sh; perf must be installed.
set -eu
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
BUILD="${BUILD_DIR:-$ROOT/build-release}"
FLOOR=0 DEMO="" SECONDS_=30 PCORE=14 XCORE=13
while [ $# -gt 0 ]; do
  case "$1" in
    --floor) FLOOR=1 ;;
    --demo) DEMO="$2"; shift ;;
    --seconds) SECONDS_="$2"; shift ;;
    --program-core) PCORE="$2"; shift ;;
    --x-core) XCORE="$2"; shift ;;
    *) echo "usage: $0 [--floor | --demo PATH] [--seconds N] [--program-core C] [--x-core C]" >&2
       exit 2 ;;
  esac
  shift
done
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVANTREL_BUILD_TESTS=OFF >/dev/null
cmake --build "$BUILD" --target vantrel-demo program_floor program_bench_files >/dev/null
P="$BUILD/bench/program"
if [ "$FLOOR" = 1 ]; then
  set -- "$P/program_floor" "$P/demo.frames"
else
  set -- "${DEMO:-$BUILD/demo/vantrel-demo}"
fi
OWN="$(basename "$1")"
. "$ROOT/bench/program/pinned_x.sh"
start_pinned_x "$XCORE"
DISPLAY="$XDISPLAY" taskset -c "$PCORE" "$@" &
PID=$!
sleep 1  # start-up
perf record -q -e cpu-clock -c 25000 -m 4096 -p "$PID" -o "$WORK/perf.data" -- sleep "$SECONDS_" \
  >/dev/null 2>&1
kill "$PID"
wait "$PID" || true
TICKS=$((SECONDS_ * 100))
perf report -i "$WORK/perf.data" --sort dso --stdio -F overhead,period,dso 2>/dev/null |
  awk -v ticks="$TICKS" -v own="$OWN" '
    /^#/ || NF < 3 { next }
    { us = $2 / 1000 / ticks; all += us
      if ($3 ~ /kernel/) k += us; else if ($3 == own) o += us
      else if ($3 ~ /^libc\.so/) c += us; else l += us }
    END { printf "µs per tick: all %.1f, kernel %.1f, own code %.1f, C library %.1f, other libraries %.1f\n", all, k, o, c, l }'
echo "own code, µs per tick:"
perf report -i "$WORK/perf.data" --dsos "$OWN" --sort sym --stdio -F period,sym 2>/dev/null |
  awk -v ticks="$TICKS" '/^#/ || NF < 2 { next }
    { us = $1 / 1000 / ticks; if (us >= 0.2) { $1 = ""; printf "%6.1f %s\n", us, $0 } }' |
  sort -rn | head -25
