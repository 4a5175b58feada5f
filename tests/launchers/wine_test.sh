#!/bin/sh
# Runs a Windows test program under Wine (the Windows build's test launcher). Wine now and then
# exits at once, non-zero, before the program prints anything; only such a silent failure is
# started once more, and says so. A program that ran keeps its output and its status.
# Run by ctest, in the Windows build.
out=$(mktemp) && err=$(mktemp) || exit 1
trap 'rm -f "$out" "$err"' EXIT
wine "$@" >"$out" 2>"$err"
status=$?
if [ "$status" -ne 0 ] && [ ! -s "$out" ] && [ ! -s "$err" ]; then
  echo "wine exited with $status before $1 printed anything; starting it again" >&2
  wine "$@" >"$out" 2>"$err"
  status=$?
fi
cat "$out"
cat "$err" >&2
exit "$status"
