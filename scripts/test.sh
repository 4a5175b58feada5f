#!/usr/bin/env bash
# Installs what is missing, builds everything (viewer, tests, benchmarks) and runs every test,
# on a private Xvfb when there is no display. With CI set, compiler warnings are errors.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/deps.sh test
werror=OFF
[ -n "${CI:-}" ] && werror=ON
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON -DBSPLINE_WERROR="$werror" >/dev/null
cmake --build build -j "$(nproc)"
./scripts/with_display.sh ctest --test-dir build --output-on-failure -j "$(nproc)"
