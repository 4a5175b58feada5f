#!/usr/bin/env bash
# Builds the web page and scores the viewer's page with Lighthouse (mobile: a phone's screen,
# its CPU four times slower and a slow link, simulated), in Debian's headless Chromium, RUNS
# times (3 by default), one after the other; prints for each run the machine's load average
# as it started, the performance score, Total Blocking Time, First and Largest Contentful Paint,
# the layout shift, and the longest tasks on the main thread with the script each ran in.
# Lighthouse, at the version bench/lighthouse/package-lock.json pins, is installed with npm ci
# into a temporary folder, with npm's cache there too: nothing in the checkout or the home.
# Usage: scripts/bench_lighthouse.sh [RUNS]
# Run by contributors, by hand (bench/README.md gives its figures).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib.sh

runs="${1:-3}"
./scripts/deps.sh web-test
command -v npm >/dev/null || ./scripts/deps.sh axe
build_preset web >/dev/null
work=$(mktemp -d)
server=""
trap '[ -z "$server" ] || kill "$server"; rm -rf "$work"' EXIT
# Chromium leaves its profile folders behind where it is stopped: keep them in ours.
mkdir -p "$work/tmp" "$work/lighthouse"
export TMPDIR="$work/tmp"
cp bench/lighthouse/package.json bench/lighthouse/package-lock.json "$work/lighthouse/"
quietly npm ci --prefix "$work/lighthouse" --cache "$work/npm" --no-update-notifier --no-audit --no-fund
lighthouse=$work/lighthouse/node_modules/lighthouse
echo "Lighthouse $(node -p "require('$lighthouse/package.json').version");" \
  "$(/usr/lib/chromium/chromium --version)"

mkfifo "$work/address"
/usr/bin/python3 web/serve.py build-web/site 0 >"$work/address" &
server=$!
read -r address <"$work/address"
for ((run = 1; run <= runs; ++run)); do
  load=$(cut -d' ' -f1 /proc/loadavg)
  CHROME_PATH=/usr/bin/chromium node "$lighthouse/cli/index.js" "$address" --quiet \
    --only-categories=performance --chrome-flags="--headless=new --no-sandbox" \
    --output=json --output-path="$work/run.json"
  /usr/bin/python3 - "$work/run.json" "$run" "$load" <<'EOF'
import json
import sys

report = json.load(open(sys.argv[1]))
audits = report["audits"]
value = lambda name: audits[name]["numericValue"]
print(f"run {sys.argv[2]}, load average {sys.argv[3]}:"
      f" score {report['categories']['performance']['score'] * 100:.0f},"
      f" TBT {value('total-blocking-time'):.0f} ms,"
      f" FCP {value('first-contentful-paint'):.0f} ms,"
      f" LCP {value('largest-contentful-paint'):.0f} ms,"
      f" CLS {value('cumulative-layout-shift'):.3f}")
tasks = audits["long-tasks"].get("details", {}).get("items", [])
for task in sorted(tasks, key=lambda task: -task["duration"])[:4]:
    print(f"  a task of {task['duration']:.0f} ms at {task['startTime']:.0f} ms:"
          f" {task['url'].split('/')[-1] or 'index.html'}")
EOF
done
