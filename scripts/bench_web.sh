#!/usr/bin/env bash
# Builds the web page and measures its first drawn frame against a trivial WebGL page in
# headless Chromium, on loopback and through an emulated slow link (bench/web_first_frame.py),
# and the docs page's lab redrawing at 12 points, degree 5 (bench/web_lab_redraw.py);
# then the bytes each file of the page sends, as it is and compressed as scripts/web.sh's server
# sends them (gzip, or brotli where the browser accepts it, as Chromium does).
# Usage: scripts/bench_web.sh
# Run by contributors, by hand.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib.sh

./scripts/deps.sh web-test
build_preset web >/dev/null
site=build-web/site
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Chromium leaves its profile folders behind where it is stopped: keep them in ours.
export TMPDIR="$work"
/usr/bin/python3 bench/web_first_frame.py "$site"
/usr/bin/python3 bench/web_lab_redraw.py "$site"
echo "bytes sent for the viewer's page (as it is; gzip -9; brotli -q 11):"
total=0 packed=0 squeezed=0
for file in index.html favicon.svg; do
  size=$(stat -c %s "$site/$file") gzipped=$(gzip -9c "$site/$file" | wc -c)
  brotlied=$(/usr/bin/python3 -c 'import brotli, sys
print(len(brotli.compress(open(sys.argv[1], "rb").read(), quality=11)))' "$site/$file")
  echo "  $file: $size; $gzipped; $brotlied"
  total=$((total + size)) packed=$((packed + gzipped)) squeezed=$((squeezed + brotlied))
done
echo "  all: $total; $packed; $squeezed"
