#!/usr/bin/env bash
# Checks that every picture the README and docs/how-it-works.md show is one that
# scripts/figures.sh makes, and that a picture whose caption names a level is the frame at that
# level; then that what figures.sh just made matches what is committed in docs/figures: the
# numbers each figure is drawn from (data/) and the primer with its numbers filled in, exactly,
# and each picture's pixels within what a renderer's text antialiasing explains.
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
        grep -qE "level-$level\.webp$" <<<"$file"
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

# The primer: what figures.sh writes from its template and the numbers, exactly.
check "docs/how-it-works.md is what figures.sh writes" diff docs/how-it-works.md \
  "$made/how-it-works.md"

# The pixels. Made twice on Debian 12, every picture comes out the same bytes. Made on Debian 13,
# each gnuplot plot differs from the Debian 12 one in 7 900 to 16 500 pixels (1 260 to 3 760 by
# more than 30%, 7 to 275 by more than 60%), all at the edges of glyphs, none in a line or a
# mark: Debian 13's libcairo2 (1.18) draws glyphs' edges with other grey levels than Debian
# 12's (1.16), which, put in its place, gives the same bytes with Debian 13's gnuplot (6.0),
# pango, freetype, fontconfig and DejaVu font file. The viewer's frames (Mesa 25 against 22)
# and the labelled frames come out the same pixels, and so the refinement's frames too: every
# picture is a lossless WebP, whose bytes may differ between libwebp versions but not its pixels.
# A Gaussian blur (sigma 1 pixel) before comparing removes all of that: after it, 0 pixels differ
# by more than 25% on either release. What a reader is meant to see still shows after it: made
# on Debian 12 / 13, two point labels of a plot swapped change 26 / 25 pixels, two names on a
# labelled frame swapped 114 / 114, the total weights one row late 1 628 / 1 628, the joins one
# vertex on 976 / 975 (the numbers above catch these two as well). So a picture, blurred, may
# differ from the committed one, blurred, in at most this many pixels by more than this much:
blur=0x1
fuzz=25%
tolerance=5
frames=$(mktemp -d)
trap 'rm -rf "$frames"' EXIT
# differing_pixels MADE COMMITTED: how many pixels differ by more than $fuzz after the blur, over
# every frame (an animation's frames are compared whole, each against its committed counterpart).
differing_pixels() {
  rm -f "$frames"/*
  convert "$1" -coalesce -blur "$blur" "$frames/made-%03d.png"
  convert "$2" -coalesce -blur "$blur" "$frames/committed-%03d.png"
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
  echo "$differing pixels differ by more than $fuzz, blurred"
  [ "$differing" -le "$tolerance" ]
}
check "figures.sh makes the pictures that are committed, and no others" \
  diff <(cd "$made" && ls ./*.webp) <(cd docs/figures && ls ./*.webp)
for file in "$made"/*.webp; do
  committed="docs/figures/$(basename "$file")"
  check "$committed: what figures.sh makes, within $tolerance pixels" \
    within_tolerance "$file" "$committed"
done
exit "$failed"
