# Harness for the tests written in shell: a scratch folder per case, expectations that report
# what they saw, and running one case by name. Source it, then end with `run_case "$@"`; a case
# is a function named case_NAME. Exit status: 0 passed, 1 failed, 77 skipped (ctest's
# SKIP_RETURN_CODE).

fail=0

# expect_status WANTED ACTUAL WHAT
expect_status() {
  [ "$2" -eq "$1" ] && return 0
  echo "FAIL: $3: exit status $2, expected $1"
  show_output
  fail=1
}

# expect_in FILE TEXT: FILE holds TEXT, as a fixed string.
expect_in() {
  grep -qF -- "$2" "$1" && return 0
  echo "FAIL: $1 lacks: $2"
  show_output
  fail=1
}

# expect_line FILE LINE WHAT [SED]: FILE holds LINE as a whole line; or, with SED (a sed -E
# script that prints what it picks), SED picks from FILE exactly LINE.
expect_line() {
  local lines
  if [ -n "${4:-}" ]; then
    lines=$(sed -nE "$4" "$1")
  else
    lines=$(grep -xF -- "$2" "$1")
  fi
  [ "$lines" = "$2" ] && return 0
  echo "FAIL: $3: expected the line: $2"
  echo "--- $1"
  cat "$1"
  fail=1
}

# expect_lines COUNT FILE WHAT: FILE has COUNT non-empty lines.
expect_lines() {
  local lines
  lines=$(grep -c . "$2")
  [ "$lines" -eq "$1" ] && return 0
  echo "FAIL: $3: $lines lines, expected $1"
  cat "$2"
  fail=1
}

# show_output: what the command under test printed, when it is in $out and $err.
show_output() {
  local file
  for file in "${out:-}" "${err:-}"; do
    [ -n "$file" ] && [ -s "$file" ] && { echo "--- $file"; cat "$file"; }
  done
  return 0
}

skip() {
  echo "skipped: $*"
  exit 77
}

# run_case NAME: runs case_NAME in a scratch folder of its own, removed afterwards.
run_case() {
  local name="${1:?usage: $0 CASE}"
  declare -F "case_$name" >/dev/null || { echo "no case $name" >&2; exit 2; }
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
  "case_$name"
  exit "$fail"
}
