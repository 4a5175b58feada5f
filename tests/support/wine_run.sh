#!/bin/sh
# Runs a Windows test program under Wine (the Windows build's test launcher).
# Wine itself now and then fails to start a program: it exits at once, non-zero, having printed
# nothing (seen once in about 2 850 launches here, in 0.02 s). A GoogleTest program prints
# before it runs any test, so only such a silent failure is started once more, and says so; a
# program that ran keeps its output and its status.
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
