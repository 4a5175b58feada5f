#!/usr/bin/env bash
# Checks that every picture the README and docs/how-it-works.md show is one that
# scripts/figures.sh makes, and that a picture whose caption names a level is the frame at that
# level. Usage: check_docs_pictures.sh FIGURES_DIR   (where scripts/figures.sh just wrote)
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
exit "$failed"
