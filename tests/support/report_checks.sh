# shellcheck shell=bash
# The check scripts' one helper. Source it, then end the script with `exit "$(checks_failed)"`.

# check DESCRIPTION COMMAND...: runs COMMAND and prints "ok:" or "FAIL:" with DESCRIPTION,
# and what COMMAND printed when it failed; a failure is remembered for checks_failed.
check() {
  local output
  if output=$("${@:2}" 2>&1); then
    echo "ok:   $1"
  else
    echo "FAIL: $1"
    [ -n "$output" ] && printf '%s\n' "$output" | sed 's/^/      /'
    check_failures=$((${check_failures:-0} + 1))
  fi
  return 0
}

# checks_failed: 1 when a check has failed, else 0: the status for the script to exit with.
checks_failed() {
  [ "${check_failures:-0}" -eq 0 ] && echo 0 || echo 1
}
