#!/usr/bin/env bash
# Runs a command with an X display: the current one, or a private Xvfb started for it when
# DISPLAY is unset. The window tests read pixels back as 24-bit colour, hence the screen depth.
set -euo pipefail

if [ -n "${DISPLAY:-}" ]; then
  exec "$@"
fi

fifo_dir=$(mktemp -d)
mkfifo "$fifo_dir/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo_dir/display" >"$fifo_dir/xvfb.log" 2>&1 &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; rm -rf "$fifo_dir"' EXIT
read -r number <"$fifo_dir/display"
export DISPLAY=":$number"
"$@"
