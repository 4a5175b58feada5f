#!/usr/bin/env bash
# Installs what is missing, builds the viewer and starts it on the current display.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/deps.sh run
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build build --target bspline_viewer -j "$(nproc)"
exec ./build/viewer/bspline_viewer "$@"
