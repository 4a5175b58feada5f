#!/usr/bin/env bash
# Builds and runs the benchmarks (on a private Xvfb when no display is set), prints the ratios
# between cases measured in the same run, then the viewer's memory before and after key presses.
# Usage: scripts/bench.sh [repetitions]
# Run by contributors, by hand.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib.sh

repetitions="${1:-10}"
./scripts/deps.sh test
# The release build, optimised as users get it.
build_preset release -DBSPLINE_BENCHMARKS=ON -- bspline_bench bspline_memory_probe bspline_viewer

./scripts/with_display.sh ./build/bench/bspline_bench \
  --benchmark_repetitions="$repetitions" --benchmark_report_aggregates_only=true \
  --benchmark_enable_random_interleaving=true \
  --benchmark_out=build/bench.json --benchmark_out_format=json
echo
python3 bench/ratios.py build/bench.json
echo
./scripts/with_display.sh ./build/bench/bspline_memory_probe 6000
