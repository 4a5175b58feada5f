#!/usr/bin/env bash
# Checks the numbers the figures are drawn from (docs/figures/curve_data): the weights cover a
# whole segment, t = 0 to 1, and add up to 1 everywhere, starting at 1/6, 4/6, 1/6 and 0; the
# curve comes as five segments that start on P0 and end on P3, then the joins and the polygon;
# the largest gap drawn at L = 2 is the one measured; past the join of segments 2 and 3, the two
# formulas part as the cube of the step.
# Run by ctest (the figure_data test). Usage: check_figure_data.sh CURVE_DATA
set -euo pipefail
. "$(dirname "$0")/../support/report_checks.sh"
curve_data="${1:?usage: $0 CURVE_DATA}"

weights=$("$curve_data" weights 200 | grep -v '^#')
curve=$("$curve_data" curve 2)

check "201 rows of weights for 200 steps" test "$(grep -c . <<<"$weights")" -eq 201
# shellcheck disable=SC2016 # an awk program
check "the weights run from t = 0 to t = 1" awk 'NR == 1 && $1 != 0 { exit 1 }
  { last = $1 } END { exit last != 1 }' <<<"$weights"
# shellcheck disable=SC2016 # an awk program
check "the weights add up to 1 and are never negative" awk '{
  sum = $2 + $3 + $4 + $5; if (sum < 1 - 1e-5 || sum > 1 + 1e-5) exit 1
  for (i = 2; i <= 5; ++i) if ($i < 0) exit 1 }' <<<"$weights"
# shellcheck disable=SC2016 # an awk program
check "a segment starts at 1/6, 4/6, 1/6 and 0" awk 'NR == 1 {
  exit !(($2 - 1/6)^2 < 1e-12 && ($3 - 4/6)^2 < 1e-12 && ($4 - 1/6)^2 < 1e-12 && $5 == 0) }' \
  <<<"$weights"
# gnuplot blocks: five segments of L + 1 vertices (L = 2), the four joins, the four points.
blocks=$(awk '/^#/ { next } NF == 0 { if (n) print n; n = 0; next } { ++n }
  END { if (n) print n }' <<<"$curve" | tr '\n' ' ')
check "blocks of 3, 3, 3, 3, 3, 4 and 4 rows (got $blocks)" test "$blocks" = "3 3 3 3 3 4 4 "
# shellcheck disable=SC2016 # an awk program
check "the curve starts on P0 and ends on P3" awk '/^#/ || NF == 0 { next }
  { ++n }
  n == 1 { first = ($1 - 10)^2 + ($2 - 10)^2 + $3^2 < 1e-8 }
  n == 15 { last = $1 == -10 && $2 == 5 && $3 == -2 } END { exit !(first && last) }' <<<"$curve"
# The gap drawn at L = 2 is the one measured: its two ends lie that far apart, and it is the
# largest gap the error listing gives for L = 2.
gap=$("$curve_data" gap 2 | awk '/^#/ { next } NF == 0 { if (n) ++block; n = 0; next }
  { ++n } block == 2 { p[n] = $0 } block == 3 { size = $1 } END { print p[1], p[2], size }')
at_two=$("$curve_data" error 2 | awk '!/^#/ { print $2 }')
# shellcheck disable=SC2016 # an awk program
check "the gap drawn at L = 2 is $at_two long, the largest measured there" \
  awk -v at_two="$at_two" '{
  d = sqrt(($1 - $4)^2 + ($2 - $5)^2 + ($3 - $6)^2)
  exit !(($7 - d)^2 < 1e-8 && $7 == at_two) }' <<<"$gap"
# Matching place, direction and bend leave only the cubic terms apart: halving the step divides
# the distance by 8; a join that matched less would give 4 or 2.
# shellcheck disable=SC2016 # an awk program
check "past a join the formulas part as h^3" awk '!/^#/ { d[++n] = $2 }
  END { for (i = 2; i <= n; ++i) if (d[i - 1] / d[i] < 7.9 || d[i - 1] / d[i] > 8.1) exit 1
        exit n < 3 }' <<<"$("$curve_data" joingap 4)"
exit "$(checks_failed)"
