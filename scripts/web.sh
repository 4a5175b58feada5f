#!/usr/bin/env bash
# Installs what is missing, builds the viewer as a web page (build-web/site/) and serves that
# folder alone on this machine (127.0.0.1), printing the address to open. Ctrl+C stops it.
# Usage: scripts/web.sh [PORT]   (default 8000)
# Run by users who want the viewer in their browser.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib.sh

port="${1:-8000}"
# Said before anything is installed or built; serve.py says it too, should the port be taken
# in between.
if ! /usr/bin/python3 web/serve.py --check "$port"; then
  echo "Port $port is in use by another program; choose another: ./scripts/web.sh PORT" >&2
  exit 1
fi
./scripts/deps.sh web
build_preset web >/dev/null
echo "The page is in build-web/site/; any static web host serves that folder as it is."
echo "Open this address in a browser on this machine (Ctrl+C stops the server):"
exec /usr/bin/python3 web/serve.py build-web/site "$port"
