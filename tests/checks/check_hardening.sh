#!/usr/bin/env bash
# Checks that an executable was built hardened, the way Debian builds programs:
# position-independent, full RELRO with immediate binding, stack protector, and fortified libc
# calls wherever it calls a libc function that has a checked variant.
# Usage: check_hardening.sh EXECUTABLE [COMPILE_COMMANDS_JSON]
# Stack protection and fortification leave marks in the binary only where the compiler found
# something to protect; where it found nothing, the compile commands (when given) show that
# the flags were in effect for every source of the program.
# Run by ctest (the hardened_executable test).
set -euo pipefail
exe="${1:?usage: $0 EXECUTABLE [COMPILE_COMMANDS_JSON]}"
commands="${2:-}"
. "$(dirname "$0")/../support/report_checks.sh"

header=$(readelf --file-header --wide "$exe")
segments=$(readelf --program-headers --wide "$exe")
dynamic=$(readelf --dynamic --wide "$exe")
symbols=$(readelf --dyn-syms --wide "$exe")

check "position-independent executable" grep -q 'Type:.*DYN' <<<"$header"
check "interpreter present (an executable, not a library)" grep -q 'INTERP' <<<"$segments"
check "read-only relocations (RELRO)" grep -q 'GNU_RELRO' <<<"$segments"
check "immediate binding (full RELRO)" grep -qE 'BIND_NOW|FLAGS.*NOW' <<<"$dynamic"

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

if grep -q '__stack_chk_fail' <<<"$symbols"; then
  echo "ok:   stack protector (canaries present)"
else
  check "stack protector (no function needed a canary; flag in effect)" \
    compiled_with -fstack-protector-strong
fi
check "non-executable stack" grep -qE 'GNU_STACK.* RW ' <<<"$segments"

# Fortification replaces calls such as memcpy with __memcpy_chk where the size is known; an
# unchecked call to one of these, beside no checked one at all, means it was not in effect.
fortifiable='memcpy|memmove|memset|strcpy|strncpy|strcat|strncat|sprintf|snprintf|vsprintf|vsnprintf|printf|fprintf|read|fgets|gets'
unchecked=$(grep -oE " ($fortifiable)(@|$)" <<<"$symbols" | tr -d ' @' | sort -u || true)
checked=$(grep -oE " __[a-z]+_chk(@|$)" <<<"$symbols" | tr -d ' @' | sort -u || true)
if [ -n "$unchecked" ] && [ -z "$checked" ]; then
  check "fortified libc calls (unchecked: ${unchecked//$'\n'/ })" false
elif [ -n "$checked" ]; then
  echo "ok:   fortified libc calls (${checked//$'\n'/ })"
else
  check "fortified libc calls (none made; flag in effect with optimisation)" \
    compiled_with -D_FORTIFY_SOURCE=2 "-O*"
fi
exit "$(checks_failed)"
