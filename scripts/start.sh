#!/usr/bin/env bash
# Installs what is missing, builds the viewer (in build-viewer/, apart from the test builds) and
# starts it on the current display. With no display it says how to run it on an invisible one,
# and fails.
# Run by users: the Quick start's first command.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib.sh

./scripts/deps.sh run
build_preset viewer
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "The viewer is built, but it needs a desktop session, and none is set here" \
    "(DISPLAY is empty)." >&2
  echo "To run it on a private, invisible X server instead:" \
    "./scripts/with_display.sh ./build-viewer/viewer/bspline_viewer" >&2
  exit 1
fi
exec ./build-viewer/viewer/bspline_viewer "$@"
