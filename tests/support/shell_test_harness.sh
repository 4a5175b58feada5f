# shellcheck shell=bash
# Harness for the tests written in shell: a scratch folder and an empty home per case, a check
# that the machine's /etc/apt stays as it was, expectations that report what they saw, stand-in
# commands, and running one case by name. Source it, then end with `run_case "$@"`; a case is a
# function named case_NAME. Exit status: 0 passed, 1 failed, 77 skipped (ctest's
# SKIP_RETURN_CODE).
. "$(dirname "${BASH_SOURCE[0]}")/../../.ci/apt_audit.sh"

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
    [ -n "$file" ] && [ -s "$file" ] && {
      echo "--- $file"
      cat "$file"
    }
  done
  return 0
}

# wait_for WHAT COMMAND...: waits until COMMAND succeeds, 5 minutes at most (apt under
# emulation is slow to start); past that, the case fails, saying what it waited for.
wait_for() {
  local limit=$((SECONDS + 300))
  until "${@:2}" 2>/dev/null; do
    [ "$SECONDS" -lt "$limit" ] || {
      echo "FAIL: waited 5 minutes for $1"
      exit 1
    }
    sleep 0.1
  done
}

# stand_in NAME LINE...: $scratch/bin/NAME, a shell script of those lines, to put on PATH.
stand_in() {
  mkdir -p "$scratch/bin"
  printf '%s\n' '#!/bin/sh' "${@:2}" >"$scratch/bin/$1"
  chmod +x "$scratch/bin/$1"
}

skip() {
  echo "skipped: $*"
  exit 77
}

# run_case NAME: runs case_NAME in a scratch folder of its own, removed afterwards, with HOME and
# TMPDIR empty folders in it. Whatever the scripts do, the machine's /etc/apt and that home
# must stay as they were, and the temporary folder end empty: they may write only into the
# folders they are given, and remove what they make for themselves.
run_case() {
  local name="${1:?usage: $0 CASE}" apt_before path="$PATH"
  declare -F "case_$name" >/dev/null || {
    echo "no case $name" >&2
    exit 2
  }
  fail=0
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
  apt_before="$scratch/machine-apt"
  apt_etc=/etc/apt etc_apt_fingerprint >"$apt_before"
  export HOME="$scratch/home" TMPDIR="$scratch/tmpdir"
  mkdir "$HOME" "$TMPDIR"
  "case_$name"
  PATH=$path # a case may have put its stand-ins first
  local changed folder
  # The machine's own, whatever apt_etc a case exported for the scripts under test.
  changed=$(apt_etc=/etc/apt etc_apt_changes "$apt_before")
  [ -z "$changed" ] || {
    echo "FAIL: the case changed the machine's /etc/apt: $changed"
    fail=1
  }
  for folder in "$HOME" "$TMPDIR"; do
    [ -z "$(ls -A "$folder")" ] && continue
    echo "FAIL: the case left files in $folder:"
    find "$folder" -mindepth 1
    fail=1
  done
  exit "$fail"
}
