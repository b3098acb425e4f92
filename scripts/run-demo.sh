#!/usr/bin/env bash
# Installs what is missing, builds, and starts the demonstration program in a window.
# Without a display (no DISPLAY or WAYLAND_DISPLAY) it says so; VANTREL_XVFB=1 runs the program
# under xvfb-run instead, on a virtual screen nobody sees (closed with Ctrl+C).
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
ensure_packages
build_project
program="$BUILD_DIR/demo/vantrel-demo"
if [ "${VANTREL_XVFB:-}" = 1 ]; then
  exec xvfb-run -a -s "-screen 0 1024x768x24" "$program" "$@"
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ "${1:-}" != --headless ]; then
  echo "No display: neither DISPLAY nor WAYLAND_DISPLAY is set, so the window has nowhere to" >&2
  echo "appear. Run this in a desktop session (or over ssh -X), or add --headless for the run" >&2
  echo "without a window." >&2
  exit 1
fi
exec "$program" "$@"
