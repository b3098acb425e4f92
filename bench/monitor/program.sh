#!/bin/sh
# vantrel-monitor in real windows, measured by the program benchmark's runner (bench/program):
# each program on an X server of its own, pinned, one after the other and again.
#   1. the /proc strip at its 1 s interval against the floor program presenting the strip's
#      six graph areas once a second, from frames of the strip precomputed by monitor_frames;
#   2. the strip of a command printing 100 lines a second against the demonstration.
#   bench/monitor/program.sh [--seconds N] [--rounds N] [--program-core C] [--x-core C]
# BUILD_DIR (default build-release) is the build folder.
set -eu
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
BUILD="${BUILD_DIR:-$ROOT/build-release}"
if [ -z "${BUILD_DIR:-}" ]; then
  cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVANTREL_BUILD_TESTS=OFF \
    >/dev/null
fi
BUILD="$(cd "$BUILD" && pwd)"
cmake --build "$BUILD" --target vantrel-monitor vantrel-demo monitor_frames program_bench \
  program_floor program_present_log >/dev/null
P="$BUILD/bench/program"
TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT
"$BUILD/bench/monitor/monitor_frames" "$TMP/monitor.frames" 8
# The runner starts each program by its path alone; these start the monitor as a user does
# (exec keeps the process the runner measures).
cat >"$TMP/proc" <<END
#!/bin/sh
exec "$BUILD/monitor/app/vantrel-monitor"
END
cat >"$TMP/command" <<END
#!/bin/sh
exec "$BUILD/monitor/app/vantrel-monitor" --command "python3 -u -c '
import math, time
t = time.monotonic()
i = 0
while True:
    print(round(50 + 40 * math.sin(i / 20), 1), i % 100, flush=True)
    i += 1
    t += 0.01
    time.sleep(max(0, t - time.monotonic()))
'"
END
cat >"$TMP/demo" <<END
#!/bin/sh
exec "$BUILD/demo/vantrel-demo"
END
chmod +x "$TMP/proc" "$TMP/command" "$TMP/demo"
echo "== the /proc strip against the floor presenting its areas once a second"
"$P/program_bench" --beat 1000 "$@" "$TMP/proc" "$P/program_floor" "$TMP/monitor.frames" \
  "$P/libprogram_present_log.so"
echo
echo "== a command printing 100 lines a second against the demonstration (as 'floor')"
"$P/program_bench" "$@" "$TMP/command" "$TMP/demo" unused "$P/libprogram_present_log.so"
