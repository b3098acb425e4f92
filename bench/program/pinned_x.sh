# Sourced by the program benchmark's scripts. start_pinned_x CORE: an X server of the script's
# own (Xvfb, 2048 x 1024 x 24) pinned to CORE, ended with the script; its display in XDISPLAY,
# a scratch folder, removed with the script, in WORK.
start_pinned_x() {
  WORK="$(mktemp -d)"
  trap 'kill $XPID 2>/dev/null || true; rm -rf "$WORK"' EXIT
  taskset -c "$1" Xvfb -displayfd 3 -screen 0 2048x1024x24 -nolisten tcp -noreset \
    3>"$WORK/display" >/dev/null 2>&1 &
  XPID=$!
  while [ ! -s "$WORK/display" ]; do sleep 0.05; done
  XDISPLAY=":$(head -1 "$WORK/display")"
}
