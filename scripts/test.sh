#!/usr/bin/env bash
# Installs what is missing, builds everything (viewer, tests, benchmarks) and runs every test,
# on a private Xvfb when there is no display: first in the release build (with the static
# checks), then all over again built with AddressSanitizer and UndefinedBehaviorSanitizer.
# With CI set, compiler warnings are errors.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/deps.sh test
werror=OFF
[ -n "${CI:-}" ] && werror=ON
jobs="$(nproc)"
for preset in release sanitize; do
  echo "== $preset build"
  cmake --preset "$preset" -DBSPLINE_WERROR="$werror" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ./scripts/with_display.sh ctest --preset "$preset" -j "$jobs"
done
