#!/usr/bin/env bash
# Validates the forge's workflows (.github/workflows/) against the forge's own schema, which
# the npm package @action-validator/core carries; the versions are pinned by the lock file in
# tests/checks/workflow_schema/. npm installs them into a temporary folder, with its cache
# there too, and nothing is left behind. Fails when any workflow is invalid.
# Usage: check_workflow.sh [WORKFLOW...]   (by default every one in .github/workflows/)
# Run by ctest (the lint_workflow test), and by contributors changing a workflow.
set -euo pipefail
workflows=()
for workflow in "$@"; do
  workflows+=("$(realpath "$workflow")")
done
cd "$(dirname "$0")/../.."
[ $# -gt 0 ] || workflows=(.github/workflows/*.yml)

command -v npm >/dev/null || ./scripts/deps.sh workflow
validator=$(mktemp -d)
trap 'rm -rf "$validator"' EXIT
cp tests/checks/workflow_schema/package.json tests/checks/workflow_schema/package-lock.json \
  "$validator/"
(cd "$validator" && npm ci --quiet --no-audit --no-fund --no-update-notifier \
  --cache "$validator/cache" >/dev/null)
status=0
for workflow in "${workflows[@]}"; do
  if "$validator/node_modules/.bin/action-validator" "$workflow"; then
    echo "ok:   $workflow is a valid workflow"
  else
    echo "FAIL: $workflow, above"
    status=1
  fi
done
exit "$status"
