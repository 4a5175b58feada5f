#!/usr/bin/env bash
# Makes every figure of the docs into a temporary folder and compares them with the committed
# ones, so that the script that makes them cannot rot.
# Run by CI (.ci/run).
set -euo pipefail
cd "$(dirname "$0")/.."
figures=$(mktemp -d)
trap 'rm -rf "$figures"' EXIT
./scripts/figures.sh "$figures"
tests/checks/check_docs_pictures.sh "$figures"
