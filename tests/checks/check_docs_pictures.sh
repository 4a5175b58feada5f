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
. tests/support/report_checks.sh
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
# shellcheck disable=SC2317 # run through check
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

# The pixels. On one release the same sources give the same bytes. Across releases cairo draws
# glyphs' edges otherwise, and libwebp may pack the same pixels into other bytes: thousands of
# pixels at the edges of text differ, none in a line or a mark. A Gaussian blur (sigma 1 pixel)
# before comparing removes that, while what a reader is meant to see still shows: two labels
# swapped, or a row or a vertex out of place, changes 25 pixels or more (the numbers above catch
# the last two as well). So a picture, blurred, may differ from the committed one, blurred, in
# at most this many pixels by more than this much:
blur=0x1
fuzz=25%
tolerance=5
frames=$(mktemp -d)
trap 'rm -rf "$frames"' EXIT
# differing_pixels MADE COMMITTED: how many pixels differ by more than $fuzz after the blur, over
# every frame (an animation's frames are compared whole, each against its committed counterpart).
# shellcheck disable=SC2317 # run through check
differing_pixels() {
  rm -f "$frames"/*
  convert "$1" -coalesce -blur "$blur" "$frames/made-%03d.png"
  convert "$2" -coalesce -blur "$blur" "$frames/committed-%03d.png"
  local made_frames=("$frames"/made-*) committed_frames=("$frames"/committed-*)
  [ ${#made_frames[@]} -eq ${#committed_frames[@]} ] ||
    {
      echo "a different number of frames" >&2
      return 1
    }
  for frame in "$frames"/made-*; do
    compare -metric AE -fuzz "$fuzz" "$frame" "${frame/made-/committed-}" null: 2>&1 || true
    echo
  done | awk '/^[0-9.e+]+$/ { s += $1; next } NF { print > "/dev/stderr"; bad = 1 }
    END { if (bad) exit 1; print s + 0 }'
}
# shellcheck disable=SC2317 # run through check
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
exit "$(checks_failed)"
