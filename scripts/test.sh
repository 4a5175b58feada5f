#!/usr/bin/env bash
# Installs what is missing, builds everything (viewer, tests, benchmarks) and runs every test,
# on a private Xvfb when there is no display: in the release build (with the static checks),
# again compiled by Clang, and again built with AddressSanitizer and UndefinedBehaviorSanitizer.
# With CI set, compiler warnings are errors.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib.sh

./scripts/deps.sh test
werror=OFF
[ -n "${CI:-}" ] && werror=ON
for preset in release clang sanitize; do
  echo "== $preset build"
  build_preset "$preset" -DBSPLINE_WERROR="$werror"
  ./scripts/with_display.sh ctest --preset "$preset" -j "$(nproc)"
done
