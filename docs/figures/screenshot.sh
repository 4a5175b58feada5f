#!/usr/bin/env bash
# Takes a picture of the viewer's frame at a level of detail, on a private Xvfb so that any
# machine gives the same picture. The level is reached as a user would, with real key presses
# from the start-up level.
# Usage: docs/figures/screenshot.sh [LEVEL [OUTPUT]]
#   (defaults: 20 and docs/figures/level-LEVEL.png)
# Run by scripts/figures.sh and scripts/test_web.sh.
set -euo pipefail
cd "$(dirname "$0")/../.."
. scripts/lib.sh

level="${1:-20}"
output="${2:-docs/figures/level-$level.png}"
if ! [[ "$level" =~ ^[0-9]+$ ]] || [ "$level" -lt 2 ]; then
  echo "$0: LEVEL must be 2 or more" >&2
  exit 2
fi
./scripts/deps.sh test
build_preset release -- bspline_viewer >/dev/null

# The title as the program has it.
title=$(sed -n 's/.*windowTitle = "\(.*\)";/\1/p' viewer/viewer_window.h)
mkdir -p "$(dirname "$output")"
env -u DISPLAY ./scripts/with_display.sh bash -c '
  set -euo pipefail
  level=$1 output=$2 title=$3
  # GLUT takes -geometry itself: it places the window fully on screen, as a window manager
  # would (the size stays the program'\''s own).
  ./build/viewer/bspline_viewer -geometry +0+0 &
  viewer=$!
  trap "kill $viewer 2>/dev/null" EXIT
  id=""
  for _ in $(seq 100); do
    id=$(xdotool search --onlyvisible --name "^${title//+/\\+}\$" 2>/dev/null | head -n 1) &&
      [ -n "$id" ] && break
    sleep 0.1
  done
  [ -n "$id" ] || { echo "the viewer'\''s window did not appear" >&2; exit 1; }
  # With no window manager, keys reach only the window that has the focus.
  xdotool windowfocus --sync "$id"
  key=plus presses=$((level - 20))
  [ "$presses" -lt 0 ] && key=minus presses=$((-presses))
  for _ in $(seq "$presses"); do xdotool key --clearmodifiers "$key"; done
  sleep 1  # let the last frame land
  import -window "$id" "$output"
' bash "$level" "$output" "$title"
echo "wrote $output (level $level)"
