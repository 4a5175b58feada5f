#!/usr/bin/env bash
# The web page, proven in real browsers: builds it, captures the desktop viewer's own frames at
# levels 20, 21 and 2 under Xvfb, and at 20 in a window of twice the size, serves the page on
# 127.0.0.1 and runs tests/web_page_test.py in headless Chromium and in Firefox with real key
# events, and tests/docs_images_test.py on the docs page's pictures; weighs that page; checks
# that scripts/web.sh stops at a busy port; then packs the site's ZIP. Prints the versions used,
# the sizes and the time of each stage. With CI set, compiler warnings are errors.
# Run by contributors working on the web page, and by CI (.ci/run).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib.sh

./scripts/deps.sh web-test
echo "== web: $(emcc --version | head -n 1); $(/usr/lib/chromium/chromium --version);" \
  "$(chromedriver --version | cut -d' ' -f1-2); selenium" \
  "$(/usr/bin/python3 -c 'import selenium; print(selenium.__version__)'); $(firefox-esr --version)"

start=$SECONDS
build_preset web >/dev/null
site=build-web/site
echo "-- build: $((SECONDS - start)) s; bspline_viewer.js, the module inside it," \
  "$(stat -c %s $site/bspline_viewer.js) bytes ($(gzip -9c $site/bspline_viewer.js | wc -c)" \
  "gzipped)"

work=$(mktemp -d)
server=""
cleanup() {
  [ -n "$server" ] && { kill "$server" 2>/dev/null || true; }
  rm -rf "$work"
}
trap cleanup EXIT
# Chromium leaves its profile folders behind where it is stopped: keep them in ours.
mkdir -p "$work/tmp"
export TMPDIR="$work/tmp"

start=$SECONDS
for level in 20 21 2; do
  quietly ./docs/figures/screenshot.sh "$level" "$work/level-$level.png" ||
    { echo "FAIL: the desktop frame at level $level" >&2; exit 1; }
done
quietly ./docs/figures/screenshot.sh --scale 2 20 "$work/level-20-double.png" ||
  { echo "FAIL: the desktop frame at twice the size" >&2; exit 1; }
echo "-- desktop frames: $((SECONDS - start)) s"

start=$SECONDS
mkfifo "$work/address"
/usr/bin/python3 web/serve.py "$site" 0 >"$work/address" &
server=$!
read -r address <"$work/address"
# Firefox needs an X display for WebGL; headless Chromium needs none.
BSPLINE_WEB_URL="$address" BSPLINE_WEB_SITE="$site" BSPLINE_LINUX_FRAMES="$work" \
  env -u DISPLAY ./scripts/with_display.sh /usr/bin/python3 tests/web_page_test.py
BSPLINE_WEB_URL="$address" BSPLINE_SITE="$site" /usr/bin/python3 tests/docs_page_test.py
BSPLINE_WEB_URL="$address" BSPLINE_SITE="$site" /usr/bin/python3 tests/docs_images_test.py
echo "-- the docs page: $(/usr/bin/python3 scripts/page_weight.py "${address}how-it-works.html" |
  tail -n 1)"
echo "-- tests in Chromium and Firefox: $((SECONDS - start)) s"

# web.sh at a port that is taken: one line that says what to do, and status 1, before it
# installs or builds anything.
port=${address##*:}
port=${port%/}
status=0
busy=$(./scripts/web.sh "$port" 2>&1) || status=$?
if [ "$status" -ne 1 ] || [ "$(grep -c . <<<"$busy")" -ne 1 ] ||
  ! grep -qF './scripts/web.sh PORT' <<<"$busy"; then
  printf 'FAIL: web.sh at a busy port (status %s) said:\n%s\n' "$status" "$busy" >&2
  exit 1
fi
echo "ok:   web.sh at a busy port: $busy"

rm -f build-web/bspline-viewer-*-web.zip
cpack --preset web-zip >/dev/null
zip_holds "$(ls build-web/bspline-viewer-*-web.zip)" index.html page.js bspline_viewer.js \
  favicon.svg how-it-works.html docs_figures.js docs_figures_page.js docs_figures.css LICENSE
