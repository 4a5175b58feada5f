#!/usr/bin/env bash
# The web page, proven in real browsers: builds it and packs the site's ZIP, then runs the
# browser tests with pytest (tests/*_page_test.py, webkit_test.py, the docs page's playground
# and pictures, and the server's tests; their fixtures, in tests/conftest.py, serve the page on
# 127.0.0.1 and take the desktop viewer's frames to compare with): headless
# Chromium, Firefox and WebKitGTK (Safari's engine) with real key events, and web.sh at a busy
# port; then weighs the docs page. Prints the versions used, the sizes and the time of each
# stage, pytest's summary line, and the docs page's weight. With CI set, compiler warnings are
# errors.
# Usage: scripts/test_web.sh [PYTEST_ARGUMENT...]   (-k NAME, say, runs the tests so named)
# Run by contributors working on the web page, and by CI (.ci/run).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib.sh

./scripts/deps.sh web-test
echo "== web: $(emcc --version | head -n 1); $(/usr/lib/chromium/chromium --version);" \
  "$(chromedriver --version | cut -d' ' -f1-2); selenium" \
  "$(/usr/bin/python3 -c 'import selenium; print(selenium.__version__)');" \
  "$(firefox-esr --version);" \
  "WebKitGTK $(dpkg-query -W webkit2gtk-driver | cut -f2);" \
  "pytest $(/usr/bin/python3 -c 'import pytest; print(pytest.__version__)')"

start=$SECONDS
build_preset web >/dev/null
site=build-web/site
echo "-- build: $((SECONDS - start)) s; index.html, its scripts and the module inside it," \
  "$(stat -c %s $site/index.html) bytes ($(gzip -9c $site/index.html | wc -c) gzipped)"
rm -f build-web/bspline-viewer-*-web.zip
cpack --preset web-zip >/dev/null
zip_holds "$(ls build-web/bspline-viewer-*-web.zip)" index.html favicon.svg how-it-works.html \
  docs_figures.js docs_figures_page.js docs_refinement.js docs_figures.css LICENSE

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Chromium leaves its profile folders behind where it is stopped: keep them in ours.
mkdir -p "$work/tmp"
export TMPDIR="$work/tmp"

# axe-core, at the version tests/axe/package-lock.json pins, into our folder, with npm's cache
# there too: nothing in the checkout or the home. The machine's own npm, or else Debian's.
start=$SECONDS
command -v npm >/dev/null || ./scripts/deps.sh axe
mkdir "$work/axe"
cp tests/axe/package.json tests/axe/package-lock.json "$work/axe/"
quietly npm ci --prefix "$work/axe" --cache "$work/npm" --no-update-notifier --no-audit --no-fund
axe=$work/axe/node_modules/axe-core
export BSPLINE_AXE="$axe/axe.min.js"
echo "-- axe-core $(node -p "require('$axe/package.json').version"): $((SECONDS - start)) s"

# Firefox and WebKitGTK need an X display for WebGL; headless Chromium needs none. No cache
# folder in the checkout; pytest's own temporary folders go into ours.
BSPLINE_WEB_SITE="$site" \
  env -u DISPLAY ./scripts/with_display.sh /usr/bin/python3 -m pytest -p no:cacheprovider \
  --basetemp="$work/pytest" -rfE tests/web_page_test.py tests/docs_page_test.py \
  tests/docs_playground_test.py tests/docs_images_test.py tests/web_server_test.py \
  tests/webkit_test.py tests/accessibility_test.py tests/readme_figures_test.py \
  tests/readme_checks_test.py tests/docs_lab_test.py "$@" ||
  status=$?

# What the docs page weighs, as a screen 1280 and one 390 px wide loads it: shown also when a
# test failed, since its limit is one of them.
mkfifo "$work/address"
/usr/bin/python3 web/serve.py "$site" 0 >"$work/address" &
server=$!
read -r address <"$work/address"
for width in 1280 390; do
  echo "-- the docs page at $width px: $(/usr/bin/python3 scripts/page_weight.py \
    "${address}how-it-works.html" "$width" | tail -n 1)"
done
kill "$server"
wait "$server" || true
exit "${status:-0}"
