#!/usr/bin/env bash
# Tests of the checks on the docs' numbers: tests/checks/check_docs_numbers.py (the README,
# CONTRIBUTING.md and the manual page against the program) and docs/figures/fill_numbers.py
# (the primer's template against the program). Each case plants faults, one at a time, in a
# copy of the pages, of the template or of what curve_data prints (or in curve_data itself,
# rebuilt), and expects the check to fail on each, saying what is wrong; the copy unplanted
# passes.
# Usage: docs_checks_test.sh CASE CURVE_DATA CXX   (ctest runs each case as a test of its own;
# CURVE_DATA is the built docs/figures/curve_data, CXX the C++ compiler it was built with)
set -uo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
. "$(dirname "$0")/support/shell_test_harness.sh"
curve_data="${2:?usage: $0 CASE CURVE_DATA CXX}"
cxx="${3:?usage: $0 CASE CURVE_DATA CXX}"

# docs_tree: $scratch/tree, a copy of the docs check and the pages it reads, to plant faults in;
# and $scratch/bin/viewer_facts, which prints what the viewer's code sets, as committed (the real
# one opens a window).
# shellcheck disable=SC2317 # called by the cases
docs_tree() {
  tree="$scratch/tree"
  mkdir -p "$tree/tests/checks" "$tree/docs" "$tree/packaging"
  cp "$repo/tests/checks/check_docs_numbers.py" "$tree/tests/checks/"
  cp "$repo/README.md" "$repo/CONTRIBUTING.md" "$tree/"
  cp "$repo/docs/how-it-works.md" "$tree/docs/"
  cp "$repo/packaging/bspline_viewer.1" "$tree/packaging/"
  stand_in viewer_facts "cat '$repo/docs/figures/data/viewer-facts.txt'"
}

# docs_check CURVE_DATA: the docs check of $tree, on what CURVE_DATA prints; output in $out.
# shellcheck disable=SC2317 # called by the cases
docs_check() {
  out="$scratch/out"
  python3 "$tree/tests/checks/check_docs_numbers.py" "$1" "$scratch/bin/viewer_facts" >"$out" 2>&1
}

# planted FILE PERL WHAT: FILE (under $tree) changed by the perl -0 substitution PERL, which must
# change something, or the case fails: the text it expected has moved.
# shellcheck disable=SC2317 # called by the cases
planted() {
  cp "$tree/$1" "$scratch/unplanted"
  perl -0pi -e "$2" "$tree/$1"
  cmp -s "$tree/$1" "$scratch/unplanted" || return 0
  echo "FAIL: $3: the plant changed nothing in $1 (has its text moved?)"
  fail=1
  return 1
}

# expect_caught WHAT WANTED STATUS: the check ended with status 1 (STATUS) and printed WANTED.
# shellcheck disable=SC2317 # called by the cases
expect_caught() {
  expect_status 1 "$3" "$1"
  expect_in "$out" "$2"
}

# each_plant_caught: for each line of standard input, WHAT~FILE~PERL~WANTED, a fresh tree with
# that one fault planted (planted), which the docs check must catch, printing WANTED.
# shellcheck disable=SC2317 # called by the cases
each_plant_caught() {
  local plant file perl wanted
  while IFS='~' read -r plant file perl wanted; do
    docs_tree
    planted "$file" "$perl" "$plant" || continue
    docs_check "$curve_data"
    expect_caught "$plant" "$wanted" $?
  done
}

# The table's points, as curve_data prints them, and counts around them: a learner's edit of the
# table changes what the fixtures below make, not what they show. The segments are one more
# than the points; a fault below adds a point or leaves a count behind.
points=$("$curve_data" facts | grep -c '^P[0-9]')

# curve_facts ADDED SAMPLER STATED MEASURED: what curve_data facts prints, for the table's points
# and ADDED more (0 or 1: one at (-15, 0, 0) after the last), when the sampler emits the
# vertices of its segments (SAMPLER right) or of the table's (stale: its loop left behind),
# curveVertexCount gives the same (STATED right), the table's (stale) or no closing vertex
# (open), and curve_data measures and reads the sampler's segments (MEASURED right) or the
# table's (stale). Each segment reads the clamped table's points.
# shellcheck disable=SC2317 # called by the cases
curve_facts() {
  local n=$((points + $1)) table=$((points + 1))
  local sampled=$((n + 1)) measured=$table
  [ "$2" = stale ] && sampled=$table
  [ "$4" = right ] && measured=$sampled
  "$curve_data" facts | awk -v points="$n" -v last="P$((points - 1))" -v sampled="$sampled" \
    -v stated="$3" -v table="$table" -v measured="$measured" '
    function counts(name, a, b,   i) {
      printf "%s", name
      for (i = 2; i < NF; i += 2) printf " %d %d", $i, a * $i + b
      print ""
    }
    $1 == "emitted" { counts($1, sampled, 1); next }
    $1 == "vertices" && stated == "right" { counts($1, sampled, 1); next }
    $1 == "vertices" && stated == "stale" { counts($1, table, 1); next }
    $1 == "vertices" && stated == "open" { counts($1, table, 0); next }
    $1 == "lengths" {
      line = $1
      for (i = 0; i < measured; ++i) line = line " 1.000"
      print line
      next
    }
    /^reads-/ { next }
    { print }
    $1 == last && points == table { print "P" points - 1, -15, 0, 0 }
    END {
      for (w = 1; w <= measured; ++w) {
        printf "reads-%d", w
        for (k = 0; k < 4; ++k) {
          i = w - 3 + k
          printf " %d", (i < 0 ? 0 : i >= points ? points - 1 : i)
        }
        print ""
      }
    }'
}

# The docs check takes its counts from what the program does, and fails when the program's own
# constants disagree with that: curveVertexCount against the vertices the sampler emits, the
# segments curve_data measures against the sampler's, the sampler against the table.
# shellcheck disable=SC2317 # run by name, by run_case
case_docs_numbers_counts_from_the_sampler() {
  docs_tree
  cp -r "$repo/docs/figures/data" "$scratch/data"
  # The shipped curve, as the fixtures below write it, passes.
  stand_in curve_data "cat '$scratch/facts'"
  curve_facts 0 right right right >"$scratch/facts"
  docs_check "$scratch/bin/curve_data"
  expect_status 0 $? "the docs check on the table's curve"
  local plant added sampler stated measured wanted
  while IFS='~' read -r plant added sampler stated measured wanted; do
    curve_facts "$added" "$sampler" "$stated" "$measured" >"$scratch/facts"
    docs_check "$scratch/bin/curve_data"
    expect_caught "$plant" "$wanted" $?
  done <<EOF
curveVertexCount returning $((points + 1))L~0~right~open~right~FAIL: curveVertexCount(L) is the vertices the sampler emits
a point added, and curveVertexCount still $((points + 1))L + 1~1~right~stale~right~FAIL: curveVertexCount(L) is the vertices the sampler emits
a point added, the sampler's loop left behind~1~stale~stale~stale~FAIL: the sampler emits (points + 1)·L + 1 = $((points + 2))L + 1 vertices for its $((points + 1)) points
a point added, curve_data still measuring the old segments~1~right~right~stale~FAIL: curve_data measures and reads the sampler's $((points + 2)) segments
a point added, the README left with the old segments~1~right~right~right~FAIL: README.md: the segments, $((points + 2))
EOF
}

# A point added: the rewrite figures.sh runs sets every quoted count of points, segments and
# vertices to the new curve's, in the form it was written in, and the docs check then passes;
# on the shipped curve it changes nothing.
# shellcheck disable=SC2317 # run by name, by run_case
case_docs_numbers_rewrite_follows_a_point_added() {
  docs_tree
  local data="$scratch/data" page
  mkdir -p "$data"
  cp "$repo/docs/figures/data/viewer-facts.txt" "$data/"
  stand_in curve_data "cat '$data/facts.txt'"
  curve_facts 0 right right right >"$data/facts.txt"
  python3 "$tree/tests/checks/check_docs_numbers.py" --rewrite "$data" >"$scratch/out" 2>&1
  expect_status 0 $? "the rewrite on the shipped curve"
  for page in README.md CONTRIBUTING.md packaging/bspline_viewer.1; do
    cmp -s "$tree/$page" "$repo/$page" || {
      echo "FAIL: the shipped curve rewrote $page"
      fail=1
    }
  done
  curve_facts 1 right right right >"$data/facts.txt"
  docs_check "$scratch/bin/curve_data"
  expect_caught "a point added, before the rewrite" \
    "FAIL: README.md: the segments, $((points + 2))" $?
  python3 "$tree/tests/checks/check_docs_numbers.py" --rewrite "$data" >"$scratch/out" 2>&1
  expect_status 0 $? "the rewrite for a point added"
  docs_check "$scratch/bin/curve_data"
  expect_status 0 $? "the docs check after the rewrite"
  local words=(zero one two three four five six seven eight nine ten)
  grep -q "The curve is made of ${words[points + 2]} segments" "$tree/packaging/bspline_viewer.1" ||
    {
      echo "FAIL: the manual page's segments not in words after the rewrite"
      fail=1
    }
  # Each of the curve's points is an average of four, whatever the table: not a count to set.
  grep -q "average of four control points" <(tr -s ' \n' '  ' <"$tree/README.md") ||
    {
      echo "FAIL: the rewrite changed the four of each point's average in README.md"
      fail=1
    }
}

# The same fault built into the program: curve_data rebuilt with curveVertexCount returning 5L.
# The docs check, and the primer's filling, refuse what it prints.
# shellcheck disable=SC2317 # run by name, by run_case
case_planted_miscount_is_caught() {
  docs_tree
  local copy="$scratch/source" header
  mkdir -p "$copy"
  cp -r "$repo/curve" "$copy/curve"
  cp -r "$repo/docs/figures" "$copy/figures"
  header=$(grep -l 'curveVertexCount(' "$copy"/curve/*.h | head -n 1)
  [ -n "$header" ] ||
    {
      echo "FAIL: no header in curve/ declares curveVertexCount"
      fail=1
      return
    }
  cp "$header" "$scratch/unplanted"
  perl -0pi -e 's/(curveVertexCount\([^)]*?(\w+)\)\s*(?:noexcept\s*)?\{\s*return )[^;]+;/${1}5 * $2;/' \
    "$header"
  ! cmp -s "$header" "$scratch/unplanted" ||
    {
      echo "FAIL: curveVertexCount's return in $header is no longer where the plant expects"
      fail=1
      return
    }
  "$cxx" -std=c++17 -I"$copy/curve" "$copy/figures/curve_data.cpp" "$copy"/curve/*.cpp \
    -o "$scratch/curve_data" >"$scratch/build.log" 2>&1
  expect_status 0 $? "building curve_data with the plant (see $scratch/build.log)" ||
    cat "$scratch/build.log"
  docs_check "$scratch/curve_data"
  expect_caught "the docs check, on curve_data with curveVertexCount returning 5L" \
    "FAIL: curveVertexCount(L) is the vertices the sampler emits" $?
  cp -r "$repo/docs/figures/data" "$scratch/data"
  "$scratch/curve_data" facts >"$scratch/data/facts.txt"
  out="$scratch/out"
  python3 "$repo/docs/figures/fill_numbers.py" "$repo/docs/how-it-works.md.in" "$scratch/data" \
    "$scratch/page.md" 0.01 >"$out" 2>&1
  expect_caught "the primer's filling, on the same" "curveVertexCount gives {2: 10, 3: 15" $?
  [ ! -e "$scratch/page.md" ] || {
    echo "FAIL: a primer was written from a miscount"
    fail=1
  }
}

# Every quote of a number is checked, not only the first: a second, wrong one fails, whether in
# other words, in figures where the first is in words, or where the manual page's line ends.
# shellcheck disable=SC2317 # run by name, by run_case
case_docs_numbers_checks_every_quote() {
  docs_tree
  docs_check "$curve_data"
  expect_status 0 $? "the docs check on the pages as they are"
  # Counts one more than the program's, which no page may quote.
  local segments=$((points + 1)) words=(zero one two three four five six seven eight nine ten)
  local more=$((segments + 1)) more_points=${words[points + 1]} more_segments=${words[segments + 1]}
  each_plant_caught <<EOF
a second start-up level~README.md~s/(Close the window to quit\.)/\$1 It starts at 21 samples per segment./~FAIL: README.md: the start-up level, 20,
the segments in figures, where the first are in words~README.md~s/(Close the window to quit\.)/\$1 The curve has $more segments./~FAIL: README.md: the segments, $segments,
a second count of segments, where groff splits seg-ments at the line's end~packaging/bspline_viewer.1~s/(No key ends the program: close the window to quit\.)/\$1 Each key changes only how finely the window draws one and the same cubic curve: it has $more_segments segments./~FAIL: packaging/bspline_viewer.1: the segments, $segments,
the vertex count with a dot~CONTRIBUTING.md~s/\z/\nThe curve has $more·L + 1 vertices.\n/~FAIL: CONTRIBUTING.md: the vertex count, ${segments}L + 1,
the control points in words~packaging/bspline_viewer.1~s/the \w+ control points/the $more_points control points/~FAIL: packaging/bspline_viewer.1: the control points, $points,
EOF
}

# Every description of '+' and '-' is checked: a key described both ways in one page (a second
# phrase in the primer, a second row or entry before the right one), or in one row, fails.
# shellcheck disable=SC2317 # run by name, by run_case
case_docs_numbers_checks_every_key_description() {
  each_plant_caught <<'EOF'
a second phrase in the primer~docs/how-it-works.md~s/\z/\nThe key `+` lowers L by one and `-` raises it.\n/~FAIL: docs/how-it-works.md: '+' gives one sample more, each of the 2 times described
a second row for '+', before the right one~README.md~s/(\| `\+` \|[^\n]*\n)/| `+` | one sample fewer per segment |\n$1/~FAIL: README.md's table of keys: '+' gives one sample more, each of the 2 times described
a second entry for '+', before the right one~packaging/bspline_viewer.1~s/(\.SH KEYS\n)/$1.TP\n.B +\nOne sample fewer per segment.\n/~FAIL: packaging/bspline_viewer.1's KEYS: '+' gives one sample more, each of the 2 times described
more and less in one row~README.md~s/one more sample per segment: a finer curve/one more sample per segment: a less detailed curve/~FAIL: README.md's table of keys: '+' gives one sample more, each of the 1 times described
EOF
}

# fill TEMPLATE: the primer filled from TEMPLATE and the committed numbers, into $scratch/page.md;
# output in $out.
# shellcheck disable=SC2317 # called by the cases
fill() {
  out="$scratch/out"
  rm -f "$scratch/page.md"
  python3 "$repo/docs/figures/fill_numbers.py" "$1" "${data:-$repo/docs/figures/data}" \
    "$scratch/page.md" 0.01 >"$out" 2>&1
}

# fill_planted CASES: for each line of CASES (WHAT|PERL|WANTED), the template with the perl -0
# substitution PERL is refused, saying WANTED, and no page is written.
# shellcheck disable=SC2317 # called by the cases
fill_planted() {
  tree="$scratch/template"
  mkdir -p "$tree"
  local plant perl wanted
  while IFS='~' read -r plant perl wanted; do
    cp "$repo/docs/how-it-works.md.in" "$tree/page.md.in"
    planted page.md.in "$perl" "$plant" || continue
    fill "$tree/page.md.in"
    expect_caught "$plant" "$wanted" $?
    [ ! -e "$scratch/page.md" ] || {
      echo "FAIL: $plant: a page was written"
      fail=1
    }
  done
}

# The template's numbers are the program's: integers typed into it are refused, like decimals.
# shellcheck disable=SC2317 # run by name, by run_case
case_fill_numbers_refuses_typed_numbers() {
  fill "$repo/docs/how-it-works.md.in"
  expect_status 0 $? "filling the template as it is"
  cmp -s "$scratch/page.md" "$repo/docs/how-it-works.md" ||
    {
      echo "FAIL: the template as it is does not give docs/how-it-works.md"
      fail=1
    }
  fill_planted <<'EOF'
the vertex count typed, 5L~s/makes \{\{vertex count\}\} \*vertices\*/makes 5L *vertices*/~typed numbers ['5L']
the vertex count typed, 5·L~s/makes \{\{vertex count\}\} \*vertices\*/makes 5·L + {{copies}} *vertices*/~typed numbers ['5·L']
the closing vertex typed, L + 1~s/makes \{\{vertex count\}\} \*vertices\*/makes {{segments}}L + 1 *vertices*/~typed numbers ['L + 1']
P2's x typed as 5, its row typed out~s/\| P# \| \{\{P# x\}\} \| \{\{P# y\}\} \| \{\{P# z\}\} \|/| P2 | 5 | {{P2 y}} | {{P2 z}} |/~typed numbers ['5']
the floor typed as 1~s/never below \{\{floor\}\}/never below 1/~typed numbers ['never below 1']
a count of vertices typed~s/each of its \{\{vertices 5\}\} vertices/each of its 26 vertices/~typed numbers ['26 vertices']
EOF
}

# A placeholder of the wrong name is refused: one that names another level than the text it
# stands in, or another row or column of its table.
# shellcheck disable=SC2317 # run by name, by run_case
case_fill_numbers_refuses_misnamed_placeholders() {
  fill_planted <<'EOF'
the gap at L = 5 filled from the one at L = 20~s/\{\{gap 5\}\} at L = 5/{{gap 20}} at L = 5/~misnamed ['{{gap 20}} at L = 5']
the vertex counts at L = 2 and 5 swapped~s/\{\{vertices 2\}\} at L = 2, \{\{vertices 5\}\} at L = 5/{{vertices 5}} at L = 2, {{vertices 2}} at L = 5/~misnamed ['{{vertices 5}} at L = 2', '{{vertices 2}} at L = 5']
a frame's caption counting another level's vertices~s/level 5, each of its \{\{vertices 5\}\}/level 5, each of its {{vertices 20}}/~misnamed ['{{vertices 20}} at L = 5']
the gap measured at L = 20 quoted as the one predicted~s/for L = 20, where the program measures \{\{gap 20 to 4 places\}\}/for L = 20, where the program measures {{gap 10 to 4 places}}/~misnamed ['{{gap 10 to 4 places}} at L = 20']
P3's x in P2's row, typed out~s/\| P# \| \{\{P# x\}\} \| \{\{P# y\}\} \| \{\{P# z\}\} \|/| P2 | {{P3 x}} | {{P2 y}} | {{P2 z}} |/~misnamed ["{{P3 x}} in the row 'P2', column 'x'"]
each point's y under x~s/\| P# \| \{\{P# x\}\} \| \{\{P# y\}\}/| P# | {{P# y}} | {{P# x}}/~misnamed ["{{P0 y}} in the row 'P0', column 'x'"
the weights' slopes in the values' row~s/\{\{value row 0\}\}/{{slope row 0}}/~misnamed ["{{slope row 0}} in the row 'value, t = 0'
two joins' distances swapped~s/\{\{join distance 1\}\} \| \{\{join distance 2\}\}/{{join distance 2}} | {{join distance 1}}/~misnamed ["{{join distance 2}} in the row 'distance'
EOF
}

# The primer's counts follow the program's: a table of the segments that stops short of the
# sampler's is refused, and so is a curve_data whose lists of segments stop short of it.
# shellcheck disable=SC2317 # run by name, by run_case
case_fill_numbers_counts_from_the_sampler() {
  data="$scratch/data"
  cp -r "$repo/docs/figures/data" "$data"
  curve_facts 0 right right right >"$data/facts.txt"
  fill "$repo/docs/how-it-works.md.in"
  expect_status 0 $? "filling the template from the table's curve, as the fixture writes it"
  local plant added sampler stated measured wanted
  while IFS='~' read -r plant added sampler stated measured wanted; do
    curve_facts "$added" "$sampler" "$stated" "$measured" >"$data/facts.txt"
    fill "$repo/docs/how-it-works.md.in"
    expect_caught "$plant" "$wanted" $?
  done <<EOF
curveVertexCount returning $((points + 1))L~0~right~open~right~curveVertexCount gives {2: $((2 * points + 2)), 3: $((3 * points + 3))
a point added, the sampler's loop left behind~1~stale~stale~stale~the sampler emits $((points + 1)) segments, for $((points + 1)) points
a point added, curve_data still measuring the old segments~1~right~right~stale~the sampler emits $((points + 2)) segments, for $((points + 1)) points; curve_data measures $((points + 1)) and reads $((points + 1))
EOF
  # A point added: the page's tables, a row per point and per segment, grow with it; typed out
  # row by row for the table as it was, they are refused rather than left a row short.
  curve_facts 1 right right right >"$data/facts.txt"
  fill "$repo/docs/how-it-works.md.in"
  expect_status 0 $? "filling the template for a point added"
  grep -q "^| P$points | -15 | 0 | 0 |$" "$scratch/page.md" ||
    {
      echo "FAIL: a point added: the page has no row for P$points"
      fail=1
    }
  grep -q "^| $((points + 2)) | " "$scratch/page.md" ||
    {
      echo "FAIL: a point added: the page has no row for segment $((points + 2))"
      fail=1
    }
  python3 - "$repo/docs/how-it-works.md.in" "$points" >"$scratch/typed_out.md.in" <<'PY'
import re
import sys
text, n = open(sys.argv[1], encoding="utf-8").read(), int(sys.argv[2])
rows = {"P#": [f"P{k}" for k in range(n)], "#": [str(w) for w in range(1, n + 2)]}
print(re.sub(r"^\| (P?#) \|.*\n", lambda m: "".join(m.group(0).replace(m.group(1), name)
                                                  for name in rows[m.group(1)]),
             text, flags=re.M), end="")
PY
  fill "$scratch/typed_out.md.in"
  expect_caught "a point added, the page's tables typed out for the table as it was" \
    "not all on the page [\"P# x: ['P$points x']\", \"P# y: ['P$points y']\", \"P# z: ['P$points z']\", \"reads #: ['reads $((points + 2))']\"" $?
}

run_case "$1"
