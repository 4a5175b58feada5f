#!/usr/bin/env bash
# Runs a command with an X display: the current one, or, when DISPLAY is unset, a private Xvfb
# started for it (installing xvfb first when it is missing). The window tests read pixels back
# as 24-bit colour, hence the screen depth. Usage: with_display.sh COMMAND [ARG...]
# Run by the other scripts, and by contributors running one test or the viewer headless.
set -euo pipefail

if [ -n "${DISPLAY:-}" ]; then
  exec "$@"
fi
. "$(dirname "$0")/lib.sh"
install_packages xvfb

dir=$(mktemp -d)
xvfb=""
cleanup() {
  if [ -n "$xvfb" ]; then
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
  fi
  rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
mkfifo "$dir/display"
# -noreset: by default Xvfb resets when its last client leaves, and a reset drops any client
# still connecting, so a short-lived client (xdpyinfo, a capture) could take a viewer's display
# away as it starts.
Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$dir/display" >"$dir/xvfb.log" 2>&1 &
xvfb=$!
# Xvfb writes its display number once it is ready; end of file means it never got there.
if ! read -r number <"$dir/display"; then
  echo "Xvfb did not start:" >&2
  cat "$dir/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$number"
echo "Running on a private X display ($DISPLAY) that shows nothing on screen; Ctrl+C, or the" \
  "command ending, stops it ($(basename "$1"))." >&2
"$@"
