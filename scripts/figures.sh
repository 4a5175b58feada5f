#!/usr/bin/env bash
# Remakes every figure of docs/how-it-works.md and the README, from the real viewer and the
# program's own numbers:
#   level-2/5/20               the viewer's own frames, 640 x 480, reached with key presses
#                              (scripts/screenshot.sh, under Xvfb);
#   labelled-level-2/5/20      those frames cropped and enlarged, with the control points
#                              named where the viewer's projection puts them (docs/figures/frame_points), every
#                              vertex marked and the direction shown (docs/figures/annotate.py);
#   refinement                 the frames as '-' takes the level from 20 to 2 and '+' back;
#   average, weights, knots, compare, segments, influence, error, join
#                              gnuplot plots of what docs/figures/curve_data prints from
#                              uniformCubicBasis, segmentPoint, sampleClampedCurve and
#                              controlPointAt;
#   NAME-narrow                beside each labelled frame, the refinement and each plot: the
#                              version a phone is shown, its text large enough there;
#   data/                      the numbers every figure is drawn from, for CI to compare exactly,
#                              what the viewer's code sets (viewer-facts.txt, from
#                              docs/figures/viewer_facts) and each picture's smallest text size
#                              (text-sizes.txt);
#   docs/how-it-works.md       from docs/how-it-works.md.in, every number filled in from data/
#                              (docs/figures/fill_numbers.py); OUTPUT_DIR/how-it-works.md when
#                              OUTPUT_DIR is given;
#   README.md, CONTRIBUTING.md, packaging/bspline_viewer.1
#                              without OUTPUT_DIR, their counts of points, segments and vertices
#                              set to the program's (tests/checks/check_docs_numbers.py).
# Each picture is drawn as a PNG, then written as a lossless WebP (animated for the refinement),
# which browsers and GitHub show alike: the viewer's own frames with the same pixels, the others
# held to their commonest colours (below).
# On the same machine, the same sources give the same files, byte for byte.
# Usage: scripts/figures.sh [OUTPUT_DIR]   (default: docs/figures)
# Run by contributors after changing a figure or the control points (curve/control_points.h:
# every count the figures and the primer use is read from the program), and by CI into a
# temporary folder.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib.sh

out="${1:-docs/figures}"
levels=(2 5 20) # the frames the docs show
./scripts/deps.sh test
./scripts/deps.sh figures
build_preset release -- curve_data frame_points viewer_facts bspline_viewer >/dev/null
mkdir -p "$out/data"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
png="$work/pictures" # every still picture, as drawn, before it becomes a WebP
mkdir -p "$png"

# The frames, in one run of the viewer; then the refinement, in another: 20 down to 2 and back.
# Then, on a display, where the camera puts the points at each level, and what the viewer sets.
quietly scripts/screenshot.sh --steps "$work/frames" "${levels[@]}"
mapfile -t refinement < <(
  seq 19 -1 2
  seq 3 20
)
quietly scripts/screenshot.sh --steps "$work/refinement" 20 "${refinement[@]}"
# shellcheck disable=SC2016 # a script for the bash on the display, given the folder
quietly env -u DISPLAY ./scripts/with_display.sh bash -c '
  set -e
  for level in $(seq 2 20); do ./build/docs/figures/frame_points "$level" >"$0/points-$level"; done
  ./build/docs/figures/viewer_facts >"$0/viewer-facts.txt"
' "$work"

# Every labelled frame twice, as NAME and NAME-narrow: the narrow one's text, none smaller than
# narrow_text px, is 9 CSS px or more where the 912 px frame is shown 358 px wide on a 390 px
# phone. Each picture's smallest text goes into data/text-sizes.txt, for that check
# (tests/docs_images_test.py).
narrow_text=23
narrow_width=912 # where the points spread wider, so does the frame, and its text grows with it
sizes="$out/data/text-sizes.txt"
rm -f "$sizes"
# The polygon's colour as the viewer's frames hold it, which annotate.py brightens.
polygon=$(awk '$1 == "polygon" { print $2 "," $3 "," $4 }' "$work/viewer-facts.txt")
label() { # FRAME LEVEL OUTPUT_NAME [ANNOTATE_OPTION...]: OUTPUT_NAME.png and OUTPUT_NAME-narrow.png
  python3 docs/figures/annotate.py "$1" "$work/points-$2" "$3.png" "$2" "${@:4}" \
    --polygon="$polygon"
  python3 docs/figures/annotate.py "$1" "$work/points-$2" "$3-narrow.png" "$2" "${@:4}" \
    --polygon="$polygon" --text="$narrow_text" --width="$narrow_width"
}
for i in "${!levels[@]}"; do
  level=${levels[$i]}
  cp "$work/frames/step-$(printf %03d $((i + 1))).png" "$png/level-$level.png"
  label "$png/level-$level.png" "$level" "$png/labelled-level-$level"
done
# Each frame after the first names the key that led to it: '-' on the way down, '+' back up.
step=0
previous=20
for level in 20 "${refinement[@]}"; do
  step=$((step + 1))
  frame=$(printf "%s/refinement/step-%03d" "$work" "$step")
  key=()
  ((level < previous)) && key=(--key=-)
  ((level > previous)) && key=(--key=+)
  label "$frame.png" "$level" "$frame-labelled" "${key[@]}"
  previous=$level
done
# Every labelled picture and plot is drawn in a palette of its own, which lossless WebP packs in
# far fewer bytes: its exact_colours commonest colours (the viewer's own colours, the
# backgrounds, the lines' and the text's), kept exact, and shade_colours more that
# ImageMagick's quantiser picks for the antialiased edges of text and lines between them, every
# pixel then drawn in the nearest of these. Every line, mark and letter stays where it was; the
# shades of its edges differ by no more than an eye tells apart, and the pictures weigh about a
# seventh less than with their 256 commonest colours. The refinement's frames share one palette,
# so that what stays put from frame to frame stays the same pixels.
exact_colours=16
shade_colours=48
palette() { # OUTPUT_PNG PICTURE...: the pictures' palette, together, as an image
  local colours
  mapfile -t colours < <(for picture in "${@:2}"; do
    convert "$picture" -format %c histogram:info:-
  done | awk '{ count[$3] += $1 } END { for (c in count) print count[c], c }' |
    sort -k1,1nr -k2,2 | head -n "$exact_colours" | awk '{ print "xc:" $2 }')
  # The pictures side by side, eight to a row (one long row or column would pass
  # ImageMagick's limit on an image's size), quantised together.
  local pictures=("${@:2}") rows=() i
  for ((i = 0; i < ${#pictures[@]}; i += 8)); do
    rows+=("(" "${pictures[@]:i:8}" +append ")")
  done
  convert "${rows[@]}" -append -dither None -colors "$shade_colours" -unique-colors \
    "$1.shades.png"
  convert "${colours[@]}" "$1.shades.png" +append "$1"
  rm "$1.shades.png"
}
in_palette() { # PALETTE_PNG PICTURE: the picture's every pixel in the nearest palette colour
  convert "$2" -dither None -remap "$1" "PNG24:$2"
}
# A pause at the start and at the coarsest level (-d: each frame's time in ms); img2webp stores
# each frame as its change from the last, losslessly.
for version in "" -narrow; do
  frames=()
  for ((i = 1; i <= step; ++i)); do
    frames+=("$(printf "%s/refinement/step-%03d-labelled" "$work" "$i")$version.png")
  done
  palette "$work/palette.png" "${frames[@]}"
  timed=()
  for ((i = 1; i <= step; ++i)); do
    in_palette "$work/palette.png" "${frames[i - 1]}"
    pause=250
    ((i == 1 || i == 19 || i == step)) && pause=1200
    timed+=(-d "$pause" "${frames[i - 1]}")
  done
  quietly img2webp -loop 0 -lossless -m 4 "${timed[@]}" -o "$out/refinement$version.webp"
done
for level in "${levels[@]}"; do
  echo "level-$level.webp none"
done >>"$sizes"
for level in "${levels[@]}" refinement; do
  name=labelled-level-$level frame=$png/level-$level.png points=$work/points-$level
  [ "$level" = refinement ] && name=refinement frame=$work/refinement/step-001.png \
    points=$work/points-20
  echo "$name.webp $(python3 docs/figures/annotate.py --smallest-text "$frame" "$points")"
  echo "$name-narrow.webp $(python3 docs/figures/annotate.py --smallest-text \
    --text="$narrow_text" --width="$narrow_width" "$frame" "$points")"
done >>"$sizes"

for level in $(seq 2 20); do
  echo "# level $level"
  cat "$work/points-$level"
done >"$out/data/frame-points.txt"

data="$out/data"
curve_data=./build/docs/figures/curve_data
$curve_data weights 200 >"$data/weights.dat"
$curve_data curve 20 >"$data/curve.dat"
$curve_data influence 500 >"$data/influence.dat"
$curve_data average 2.4 >"$data/average.dat"
$curve_data compare 1000 >"$data/compare.dat"
$curve_data knots 1100 >"$data/knots.dat"
$curve_data error 30 >"$data/error.dat"
$curve_data gap 2 >"$data/gap.dat"
$curve_data join 200 >"$data/join.dat"
$curve_data joingap 3 >"$data/joingap.dat"
# The degree and a repeated knot, by the lab's general evaluator: numbers for the primer.
$curve_data degrees 1 >"$data/degrees.dat"
$curve_data repeated 1 >"$data/repeated.dat"
$curve_data facts >"$data/facts.txt"
cp "$work/viewer-facts.txt" "$data/viewer-facts.txt"
# Each plot twice: as the page shows it, and NAME-narrow, its text large enough on a phone
# (docs/figures/terminal.gp, which adds each picture's smallest text size to text-sizes.txt).
# Every plot is told the curve's counts as the program reports them
# (docs/figures/curve_counts.gp).
counts=$(awk '$1 == "points" { p = $2 } $1 == "segments" { s = $2 }
  END { printf "point_count=%d; segment_count=%d", p, s }' "$data/facts.txt")
plot() { # NAME GNUPLOT_VARIABLES
  gnuplot -e "$2; $counts; text_sizes='$sizes'; picture='$1.webp'" "docs/figures/$1.gp" \
    >"$png/$1.png"
  gnuplot -e "$2; $counts; text_sizes='$sizes'; picture='$1-narrow.webp'; narrow=1" \
    "docs/figures/$1.gp" >"$png/$1-narrow.png"
}
for name in weights influence compare knots join; do
  plot "$name" "data='$data/$name.dat'"
done
plot segments "data='$data/curve.dat'"
# The gap a question on the page asks the reader to get below: the error plot marks it, and the
# primer's answer is filled in from it.
asked_gap=0.01
plot error "data='$data/error.dat'; gap='$data/gap.dat'; threshold=$asked_gap"
plot average "avg='$data/average.dat'; data='$data/curve.dat'"
# The primer, its numbers filled in from the same data; beside the figures when they go elsewhere.
page=docs/how-it-works.md
[ "$out" = docs/figures ] || page="$out/how-it-works.md"
python3 docs/figures/fill_numbers.py docs/how-it-works.md.in "$data" "$page" "$asked_gap"
echo "wrote $page"
# The counts of points, segments and vertices the README, CONTRIBUTING.md and the manual page
# quote, set to the program's: in the checkout only, never when the figures go elsewhere (CI).
[ "$out" != docs/figures ] || python3 tests/checks/check_docs_numbers.py --rewrite "$data"
# The plots and labelled frames in their palettes; the viewer's own frames exact.
for file in "$png"/*.png; do
  if [[ "$(basename "$file")" != level-* ]]; then
    palette "$work/palette.png" "$file"
    in_palette "$work/palette.png" "$file"
  fi
  cwebp -quiet -lossless -z 9 -metadata none "$file" -o "$out/$(basename "$file" .png).webp"
done
for file in "$out"/*.webp; do
  echo "wrote $file: $(stat -c %s "$file") bytes, $(identify -format '%w x %h' "${file}[0]")"
done
