#!/usr/bin/env bash
# Checks that every picture the README and docs/how-it-works.md show is one that
# scripts/figures.sh makes, and that a picture whose caption names a level is the frame at that
# level; then that what figures.sh just made matches what is committed in docs/figures: the
# numbers each figure is drawn from (data/) exactly, and each picture's pixels within what a
# renderer's text antialiasing explains.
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

# The numbers: the same sources give the same numbers on any machine.
check "figures.sh makes the data files that are committed, and no others" \
  diff <(cd "$made/data" && ls) <(ls docs/figures/data)
same_numbers() { # COMMITTED MADE: the first lines that differ
  diff -u "$1" "$2" | head -n 12
  cmp -s "$1" "$2"
}
for file in "$made"/data/*; do
  check "docs/figures/data/$(basename "$file") is what figures.sh makes" \
    same_numbers "docs/figures/data/$(basename "$file")" "$file"
done

# The pixels. Made twice on Debian 12 (this project's CI machine), every picture came out the
# same bytes: 0 pixels differed. Another renderer's text antialiasing moves the grey levels at
# the edges of glyphs a little; a changed word, a swapped label or a moved line changes whole
# pixels: swapping two of a plot's labels changed 51 pixels by more than 30%. So a picture may
# differ from the committed one in at most this many pixels by more than this much:
fuzz=30%
tolerance=10
frames=$(mktemp -d)
trap 'rm -rf "$frames"' EXIT
# differing_pixels MADE COMMITTED: how many pixels differ by more than $fuzz, over every frame
# (a GIF's frames are compared whole, each against its committed counterpart).
differing_pixels() {
  rm -f "$frames"/*
  convert "$1" -coalesce "$frames/made-%03d.png"
  convert "$2" -coalesce "$frames/committed-%03d.png"
  [ "$(ls "$frames"/made-* | wc -l)" = "$(ls "$frames"/committed-* | wc -l)" ] ||
    { echo "a different number of frames" >&2; return 1; }
  for frame in "$frames"/made-*; do
    compare -metric AE -fuzz "$fuzz" "$frame" "${frame/made-/committed-}" null: 2>&1 || true
    echo
  done | awk '/^[0-9.e+]+$/ { s += $1; next } NF { print > "/dev/stderr"; bad = 1 }
    END { if (bad) exit 1; print s + 0 }'
}
within_tolerance() { # MADE COMMITTED
  local differing
  cmp -s "$1" "$2" && return 0
  [ "$(identify -format '%W x %H,' "$1")" = "$(identify -format '%W x %H,' "$2")" ] || {
    echo "the sizes differ: $(identify -format '%W x %H ' "$1") made," \
      "$(identify -format '%W x %H ' "$2") committed"
    return 1
  }
  differing=$(differing_pixels "$1" "$2") || return 1
  echo "$differing pixels differ by more than $fuzz"
  [ "$differing" -le "$tolerance" ]
}
check "figures.sh makes the pictures that are committed, and no others" \
  diff <(cd "$made" && ls ./*.png ./*.gif) <(cd docs/figures && ls ./*.png ./*.gif)
for file in "$made"/*.png "$made"/*.gif; do
  committed="docs/figures/$(basename "$file")"
  check "$committed: what figures.sh makes, within $tolerance pixels" \
    within_tolerance "$file" "$committed"
done
exit "$failed"
