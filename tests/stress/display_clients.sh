#!/usr/bin/env bash
# Stress of scripts/with_display.sh's Xvfb as the scripts use it: ROUNDS times on one private
# display, the viewer starts while short-lived X clients (xdotool, as screenshot.sh's search
# for its window) connect and leave until its window shows, and is then closed. All of it on
# one core, where a client leaving and another connecting interleave most. Prints how many
# viewers lost their display; exits 1 when any did. With --without-noreset it runs a copy of
# the script whose Xvfb lacks -noreset, to show what that flag prevents.
# Usage: tests/stress/display_clients.sh [--without-noreset] [ROUNDS]   (default 200)
# Run by contributors, by hand: too slow and too machine-bound for CI, which runs the exact
# case (tests/setup_scripts_test.sh, with_display_keeps_a_client_setting_up).
set -euo pipefail
cd "$(dirname "$0")/../.."
. scripts/lib.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
with_display=scripts/with_display.sh
if [ "${1:-}" = --without-noreset ]; then
  shift
  mkdir "$work/scripts"
  cp scripts/lib.sh "$work/scripts/"
  sed 's/ -noreset / /' scripts/with_display.sh >"$work/scripts/with_display.sh"
  chmod +x "$work/scripts/with_display.sh"
  with_display="$work/scripts/with_display.sh"
fi
rounds="${1:-200}"
./scripts/deps.sh test
build_preset release -- bspline_viewer >/dev/null
title=$(sed -n 's/.*windowTitle = "\(.*\)";/\1/p' viewer/viewer_window.h)
core=$(taskset -cp $$ | sed 's/.*: *//; s/[-,].*//')

# shellcheck disable=SC2016 # a script for the bash on the display
env -u DISPLAY taskset -c "$core" "$with_display" bash -c '
  lost=0
  for _ in $(seq "$1"); do
    ./build/viewer/bspline_viewer 2>>"$3" &
    viewer=$!
    until xdotool search --name "^${2//+/\\+}\$" >/dev/null 2>&1; do
      kill -0 "$viewer" 2>/dev/null || break
    done
    if kill "$viewer" 2>/dev/null; then
      wait "$viewer" 2>/dev/null || true
    else
      wait "$viewer" 2>/dev/null || true
      lost=$((lost + 1))
    fi
  done
  echo "$lost of $1 viewers lost their display"
  [ "$lost" -eq 0 ] || { sort "$3" | uniq -c; exit 1; }
' bash "$rounds" "$title" "$work/viewer.err" 2>/dev/null
