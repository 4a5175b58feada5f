#!/usr/bin/env bash
# Checks that every picture the README and docs/how-it-works.md show is one that
# scripts/figures.sh makes, and that a picture whose caption names a level is the frame at that
# level; then says how close each picture made comes to the one in docs/figures (the same bytes
# on the machine that made them; elsewhere the renderer may differ a little).
# Usage: check_docs_pictures.sh FIGURES_DIR   (where scripts/figures.sh just wrote)
# Run by CI (.ci/run), after scripts/figures.sh.
set -euo pipefail
cd "$(dirname "$0")/../.."
. scripts/lib.sh
made="${1:?usage: $0 FIGURES_DIR}"

for page in README.md docs/how-it-works.md; do
  base=$(dirname "$page")
  # Each picture: ![caption](path)
  while IFS=$'\t' read -r caption path; do
    file=$(realpath -m --relative-to=. "$base/$path")
    check "$page shows $file, which figures.sh makes" test -f "$made/$(basename "$file")" -a \
      "$(dirname "$file")" = docs/figures
    if [[ "$caption" =~ level\ ([0-9]+) ]]; then
      level=${BASH_REMATCH[1]}
      check "$page: \"$caption\" is the frame at level $level" \
        grep -qE "level-$level\.(png|gif)$" <<<"$file"
    fi
  done < <(grep -oE '!\[[^]]*\]\([^)]*\)' "$page" | sed -E 's/^!\[([^]]*)\]\(([^)]*)\)$/\1\t\2/')
done
for file in "$made"/*; do
  committed="docs/figures/$(basename "$file")"
  if cmp -s "$file" "$committed"; then
    echo "note: $committed: the same bytes"
  elif [ -f "$committed" ] && [[ "$file" == *.png ]]; then
    echo "note: $committed: $(compare -metric AE -fuzz 1% "$file" "$committed" null: 2>&1 |
      cut -d' ' -f1) pixels differ by more than 1% from the picture made here"
  elif [ -f "$committed" ]; then
    echo "note: $committed: not the same bytes as the one made here"
  fi
done
exit "$failed"
