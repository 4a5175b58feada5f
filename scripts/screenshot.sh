#!/usr/bin/env bash
# Takes pictures of the viewer's frame at levels of detail, on a private Xvfb so that any
# machine gives the same pictures. The levels are reached as a user would, with real key
# presses, in one run of the viewer from its start-up level, one key at a time, each
# awaited until its frame shows (BSPLINE_FRAME_WAIT seconds at most, 30 by default).
# Usage: scripts/screenshot.sh [LEVEL [OUTPUT]]
#          (defaults: the start-up level and docs/figures/level-LEVEL.png)
#        scripts/screenshot.sh --steps DIR LEVEL...
#          one picture at each LEVEL in turn, as DIR/step-001.png, step-002.png, ...
# Run by scripts/figures.sh, and by the browser tests for the frames they compare with.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib.sh

# The level the viewer starts at, as the program has it.
start=$(sed -n 's/^std::uint32_t levelOfDetail = \([0-9]*\);/\1/p' curve/control_points.cpp)
[ -n "$start" ] || {
  echo "$0: no start-up level (levelOfDetail) in curve/control_points.cpp" >&2
  exit 1
}
if [ "${1:-}" = --steps ]; then
  dir="${2:?usage: $0 --steps DIR LEVEL...}"
  levels=("${@:3}")
  pattern="$dir/step-%03d.png"
else
  levels=("${1:-$start}")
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

# The title and the window's size as the program has them.
title=$(sed -n 's/.*windowTitle = "\(.*\)";/\1/p' viewer/viewer_window.h)
width=$(sed -n 's/.*windowWidth = \([0-9]*\);/\1/p' viewer/viewer_window.h)
height=$(sed -n 's/.*windowHeight = \([0-9]*\);/\1/p' viewer/viewer_window.h)
mkdir -p "$dir"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
limit="${BSPLINE_FRAME_WAIT:-30}"
# shellcheck disable=SC2016 # a script for the bash on the display, given its arguments
env -u DISPLAY ./scripts/with_display.sh bash -c '
  set -euo pipefail
  pattern=$1 title=$2 work=$3 limit=$4 width=$5 height=$6 current=$7
  shift 7
  # GLUT takes -geometry itself: it places the window fully on screen, as a window manager
  # would (the size stays the program'\''s own).
  ./build/viewer/bspline_viewer -geometry +0+0 &
  viewer=$!
  trap "kill $viewer 2>/dev/null" EXIT
  # give_up WHAT: says what was waited for, and fails.
  give_up() {
    echo "timed out after $limit s waiting for $1" >&2
    exit 1
  }
  id="" deadline=$((SECONDS + limit))
  until id=$(xdotool search --onlyvisible --name "^${title//+/\\+}\$" 2>/dev/null | head -n 1) &&
    [ -n "$id" ]; do
    kill -0 "$viewer" 2>/dev/null || { echo "the viewer exited before its window showed" >&2
      exit 1; }
    [ "$SECONDS" -lt "$deadline" ] || give_up "the viewer'\''s window to show"
  done
  # With no window manager, keys reach only the window that has the focus.
  xdotool windowfocus --sync "$id"
  # The frames are compared as captured: the same pixels give the same PNG, byte for byte.
  frame=$work/frame.png last=$work/last.png
  capture() { import -window "$id" "$1"; }
  # The first frame: at the size of the window, drawn (not the black of a window not yet drawn) and
  # the same twice.
  deadline=$((SECONDS + limit))
  : >"$last"
  until capture "$frame" && cmp -s "$frame" "$last" &&
    [ "$(identify -format %wx%h "$frame")" = "${width}x$height" ] &&
    [ "$(convert "$frame" -format "%[max]" info:)" != 0 ]; do
    [ "$SECONDS" -lt "$deadline" ] || give_up "the viewer'\''s first frame to be drawn"
    [ -f "$frame" ] && mv "$frame" "$last"
  done
  mv "$frame" "$last"
  step=0
  for level in "$@"; do
    key=plus change=1
    [ "$level" -lt "$current" ] && key=minus change=-1
    # One key at a time, each until its frame shows: a frame that changed is the next level,
    # since every press redraws a frame of its own and the swap shows it whole.
    while [ "$current" -ne "$level" ]; do
      xdotool key --clearmodifiers "$key"
      deadline=$((SECONDS + limit))
      until capture "$frame" && ! cmp -s "$frame" "$last"; do
        [ "$SECONDS" -lt "$deadline" ] ||
          give_up "the frame to change after $key (level $current to $((current + change)))"
      done
      mv "$frame" "$last"
      current=$((current + change))
    done
    step=$((step + 1))
    # shellcheck disable=SC2059
    cp "$last" "$(printf "$pattern" "$step")"
  done
' bash "$pattern" "$title" "$work" "$limit" "$width" "$height" "$start" "${levels[@]}"
if [ "${1:-}" = --steps ]; then
  echo "wrote ${#levels[@]} pictures into $dir"
else
  echo "wrote $pattern (level ${levels[0]})"
fi
