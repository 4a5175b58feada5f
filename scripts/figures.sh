#!/usr/bin/env bash
# Remakes every figure of docs/how-it-works.md: the viewer's frame at levels 2, 5 and 20 (made
# by docs/figures/screenshot.sh under Xvfb), and the plots of the basis weights and of the
# curve's segments, drawn by gnuplot from the program's own numbers (docs/figures/curve_data).
# Usage: scripts/figures.sh [OUTPUT_DIR]   (default: docs/figures)
# Run by contributors after changing a figure, and by CI into a temporary folder.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib.sh

out="${1:-docs/figures}"
./scripts/deps.sh test
install_packages gnuplot-nox fonts-dejavu-core
build_preset release -- curve_data >/dev/null
mkdir -p "$out"

for level in 2 5 20; do
  ./docs/figures/screenshot.sh "$level" "$out/level-$level.png"
done

data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
./build/docs/figures/curve_data weights 200 >"$data/weights.dat"
./build/docs/figures/curve_data curve 20 >"$data/curve.dat"
gnuplot -e "data='$data/weights.dat'" docs/figures/weights.gp >"$out/weights.png"
gnuplot -e "data='$data/curve.dat'" docs/figures/segments.gp >"$out/segments.png"
echo "wrote $out/weights.png and $out/segments.png"
