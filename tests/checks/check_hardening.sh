#!/usr/bin/env bash
# Checks that an executable was built hardened, the way Debian builds programs, with Debian's
# own hardening-check: position-independent, full RELRO with immediate binding, and fortified
# libc calls wherever it calls one that has a checked variant; and a stack that is not
# executable, which hardening-check does not look at.
# Two marks the binary shows only where the compiler found something to protect: canaries for
# the stack protector, in functions with arrays (this program's have none), and checked libc
# calls. Where they are missing, the compile commands (when given) show that the flags were in
# effect for every source of the program. Control-flow protection (-fcf-protection) and arm64's
# branch protection are not among Debian 12's build flags, so they are not asked for (Debian
# 12's hardening-check knows no branch protection, Debian 13's asks for it on every machine).
# Usage: check_hardening.sh EXECUTABLE [COMPILE_COMMANDS_JSON]
# Run by ctest (the hardened_executable test).
set -euo pipefail
exe="${1:?usage: $0 EXECUTABLE [COMPILE_COMMANDS_JSON]}"
commands="${2:-}"
. "$(dirname "$0")/../support/report_checks.sh"

not_asked=(--nostackprotector --nocfprotection)
if grep -q -- --nobranchprotection <<<"$(hardening-check --help)"; then
  not_asked+=(--nobranchprotection)
fi
check "hardening-check: PIE, RELRO, immediate binding, fortified calls" \
  hardening-check "${not_asked[@]}" "$exe"
report=$(hardening-check "$exe" || true)

# True when every compile command for the program's own sources (curve/, viewer/) has all
# the given flags.
# shellcheck disable=SC2317 # run through check
compiled_with() {
  [ -n "$commands" ] && python3 - "$commands" "$@" <<'PY'
import json, sys
entries = [e for e in json.load(open(sys.argv[1]))
           if "/curve/" in e["file"] or "/viewer/" in e["file"]]
def has(command, flag):  # "-O*" stands for any optimisation level
    words = command.split()
    return any(w in ("-O1", "-O2", "-O3", "-Os") for w in words) if flag == "-O*" else flag in words
flags = sys.argv[2:]
sys.exit(0 if entries and all(all(has(e["command"], f) for f in flags) for e in entries) else 1)
PY
}

if grep -q 'Stack protected: yes' <<<"$report"; then
  echo "ok:   stack protector (canaries present)"
else
  check "stack protector (no function needed a canary; flag in effect)" \
    compiled_with -fstack-protector-strong
fi
if grep -q 'Fortify Source functions: unknown' <<<"$report"; then
  check "fortified libc calls (none made; flag in effect with optimisation)" \
    compiled_with -D_FORTIFY_SOURCE=2 "-O*"
fi
check "non-executable stack" grep -qE 'GNU_STACK.* RW ' <<<"$(readelf --program-headers --wide "$exe")"
exit "$(checks_failed)"
