#!/usr/bin/env bash
# Starts the demonstration program in a window, after installing what is missing and building
# the program (only it). Without a display (no DISPLAY or WAYLAND_DISPLAY) it says so before
# building anything; VANTREL_XVFB=1 runs the program on a virtual screen of its own instead,
# and --headless runs it without a window.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
if [ "${VANTREL_XVFB:-}" != 1 ] && [ "${1:-}" != --headless ] &&
   [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: neither DISPLAY nor WAYLAND_DISPLAY is set, so the window has nowhere to" >&2
  echo "appear. Run this in a desktop session (or over ssh -X), add --headless for the run" >&2
  echo "without a window, or set VANTREL_XVFB=1 for a virtual screen." >&2
  exit 1
fi
ensure_packages "${BUILD_PACKAGES[@]}"
build_project vantrel-demo
program="$BUILD_DIR/demo/vantrel-demo"
if [ "${VANTREL_XVFB:-}" != 1 ] || [ "${1:-}" = --headless ]; then
  exec "$program" "$@"
fi

# A private X server on the first free display from :99, with a cookie of its own, in a session
# of its own: Ctrl+C reaches the program alone, which ends cleanly, and the server stops after.
n=99
while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
scratch="$(mktemp -d)"
xvfb=
trap '[ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb"; rm -rf "$scratch"' EXIT
: >"$scratch/auth"
xauth -q -f "$scratch/auth" add ":$n" . "$(mcookie)"
setsid Xvfb ":$n" -auth "$scratch/auth" -screen 0 1024x768x24 -nolisten tcp -displayfd 3 \
  3>"$scratch/ready" >"$scratch/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do
  [ -s "$scratch/ready" ] && break
  kill -0 "$xvfb" 2>/dev/null || { cat "$scratch/xvfb.log" >&2; exit 1; }
  sleep 0.05
done
[ -s "$scratch/ready" ] || { echo "Xvfb did not start on :$n" >&2; exit 1; }
echo "Running on the virtual screen :$n (a private Xvfb), where nobody sees it; Ctrl+C stops it." >&2
DISPLAY=":$n" XAUTHORITY="$scratch/auth" "$program" "$@"
