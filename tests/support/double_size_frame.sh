#!/usr/bin/env bash
# The desktop viewer's frame at its start-up level in a window twice as wide and high as its
# own, as the web page draws it on a screen of device scale 2. The window is resized as a user
# would, and captured until two captures in a row match, so the frame is the one after the
# resize. Needs the release build and an X display (scripts/with_display.sh).
# Usage: tests/support/double_size_frame.sh OUTPUT.png
# Run by scripts/test_web.sh.
set -euo pipefail
cd "$(dirname "$0")/../.."
output="${1:?usage: $0 OUTPUT.png}"
title=$(sed -n 's/.*windowTitle = "\(.*\)";/\1/p' viewer/viewer_window.h)
width=$(($(sed -n 's/.*windowWidth = \([0-9]*\);/\1/p' viewer/viewer_window.h) * 2))
height=$(($(sed -n 's/.*windowHeight = \([0-9]*\);/\1/p' viewer/viewer_window.h) * 2))
work=$(mktemp -d)
./build/viewer/bspline_viewer -geometry +0+0 &
viewer=$!
trap 'kill $viewer 2>/dev/null; rm -rf "$work"' EXIT
id=""
for _ in $(seq 100); do
  id=$(xdotool search --onlyvisible --name "^${title//+/\\+}\$" 2>/dev/null | head -n 1) &&
    [ -n "$id" ] && break
  sleep 0.1
done
[ -n "$id" ] || { echo "the viewer's window did not appear" >&2; exit 1; }
xdotool windowsize --sync "$id" "$width" "$height"
previous=""
for attempt in $(seq 50); do
  import -window "$id" "$work/$attempt.png"
  capture="$work/$attempt.png"
  if [ "$(identify -format %wx%h "$capture")" = "${width}x$height" ] && [ -n "$previous" ] &&
    compare -metric AE "$previous" "$capture" null: 2>/dev/null; then
    cp "$work/$attempt.png" "$output"
    exit 0
  fi
  previous="$work/$attempt.png"
  sleep 0.1
done
echo "the viewer's frame at ${width}x$height did not settle in 50 captures" >&2
exit 1
