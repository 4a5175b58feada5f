#!/usr/bin/env bash
# Installs what is missing, then builds and tests everything through the CMake workflow presets,
# on a private Xvfb when there is no display: the release build (the viewer, its tests and
# benchmarks), the same compiled by Clang, the sanitizer build, and the static checks (lint).
# With CI set, compiler warnings are errors.
# Run by contributors and by CI (.ci/run): the Quick start's second command.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/deps.sh test
# The presets leave the number of jobs to these.
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
export CTEST_PARALLEL_LEVEL="${CTEST_PARALLEL_LEVEL:-$(nproc)}"
for preset in release clang sanitize lint; do
  echo "== $preset build"
  ./scripts/with_display.sh cmake --workflow --preset "$preset" | grep --line-buffered -vE '^(--|\[ *[0-9]+%\])'
done
