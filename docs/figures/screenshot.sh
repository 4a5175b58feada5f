#!/usr/bin/env bash
# Takes pictures of the viewer's frame at levels of detail, on a private Xvfb so that any
# machine gives the same pictures. The levels are reached as a user would, with real key
# presses, in one run of the viewer from its start-up level of 20.
# Usage: docs/figures/screenshot.sh [LEVEL [OUTPUT]]
#          (defaults: 20 and docs/figures/level-LEVEL.png)
#        docs/figures/screenshot.sh --steps DIR LEVEL...
#          one picture at each LEVEL in turn, as DIR/step-001.png, step-002.png, ...
# Run by scripts/figures.sh and scripts/test_web.sh.
set -euo pipefail
cd "$(dirname "$0")/../.."
. scripts/lib.sh

if [ "${1:-}" = --steps ]; then
  dir="${2:?usage: $0 --steps DIR LEVEL...}"
  levels=("${@:3}")
  pattern="$dir/step-%03d.png"
else
  levels=("${1:-20}")
  pattern="${2:-docs/figures/level-${levels[0]}.png}"
  dir=$(dirname "$pattern")
fi
for level in "${levels[@]}"; do
  if ! [[ "$level" =~ ^[0-9]+$ ]] || [ "$level" -lt 2 ]; then
    echo "$0: a LEVEL must be 2 or more" >&2
    exit 2
  fi
done
./scripts/deps.sh test
build_preset release -- bspline_viewer >/dev/null

# The title as the program has it.
title=$(sed -n 's/.*windowTitle = "\(.*\)";/\1/p' viewer/viewer_window.h)
mkdir -p "$dir"
env -u DISPLAY ./scripts/with_display.sh bash -c '
  set -euo pipefail
  pattern=$1 title=$2
  shift 2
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
  current=20 step=0
  for level in "$@"; do
    key=plus presses=$((level - current))
    [ "$presses" -lt 0 ] && key=minus presses=$((-presses))
    for _ in $(seq "$presses"); do xdotool key --clearmodifiers "$key"; done
    sleep 0.5  # let the last frame land
    step=$((step + 1))
    # shellcheck disable=SC2059
    import -window "$id" "$(printf "$pattern" "$step")"
    current=$level
  done
' bash "$pattern" "$title" "${levels[@]}"
if [ "${1:-}" = --steps ]; then
  echo "wrote ${#levels[@]} pictures into $dir"
else
  echo "wrote $pattern (level ${levels[0]})"
fi
