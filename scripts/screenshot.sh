#!/usr/bin/env bash
# Remakes docs/screenshot.png: the viewer's start-up frame, on a private Xvfb so that any
# machine gives the same picture.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/deps.sh test
cmake --preset release >/dev/null
cmake --build --preset release --target bspline_viewer -j "$(nproc)"

env -u DISPLAY ./scripts/with_display.sh bash -c '
  set -euo pipefail
  # GLUT takes -geometry itself: it places the window fully on screen, as a window manager would.
  ./build/viewer/bspline_viewer -geometry 640x480+0+0 &
  viewer=$!
  trap "kill $viewer 2>/dev/null" EXIT
  title="Clamped B-Spline Curve: +/- to Change Level of Detail"
  for _ in $(seq 100); do
    id=$(xwininfo -name "$title" 2>/dev/null | awk "/Window id:/ {print \$4}") && [ -n "$id" ] && break
    sleep 0.1
  done
  sleep 1  # let the first frame land
  mkdir -p docs
  import -window "$id" docs/screenshot.png
'
echo "wrote docs/screenshot.png"
