# shellcheck shell=bash
# CI's chaining of its stages and its audits at the end. Source it; it only defines functions.
. "$(dirname "${BASH_SOURCE[0]}")/apt_audit.sh"
. "$(dirname "${BASH_SOURCE[0]}")/tmp_audit.sh"
. "$(dirname "${BASH_SOURCE[0]}")/test_count.sh"

# run_stages LOG STAGE...: runs each STAGE (a command without arguments) in turn, once the one
# before has passed, its output shown and added to LOG; returns the status of the first that
# fails, naming it. The status is each stage's own, whatever the shell's options. A STAGE
# written &STAGE needs nothing of the others: where there are cores to spare (4 or more), it
# starts at once beside them, its output kept until they are done and then shown. Ends with a
# table of the stages' times.
run_stages() {
  local log="$1" stage status=0 first=0 start name times=() aside=() at
  shift
  for stage in "$@"; do
    if [[ "$stage" == "&"* ]] && [ "$(nproc)" -ge 4 ]; then
      stage=${stage#&}
      aside+=("$stage")
      at=${#aside[@]}
      (
        start=$SECONDS status=0
        "$stage" >"$log.aside$at" 2>&1 </dev/null || status=$?
        echo "$status $((SECONDS - start))" >"$log.aside$at.status"
      ) &
      echo "== $stage: started beside the stages below" | tee -a "$log"
    fi
  done
  for stage in "$@"; do
    [[ "$stage" == "&"* ]] && [ "$(nproc)" -ge 4 ] && continue
    stage=${stage#&}
    start=$SECONDS
    {
      status=0
      "$stage" 2>&1 || status=$?
      echo "$status" >"$log.status"
    } | tee -a "$log"
    status=$(cat "$log.status")
    rm -f "$log.status"
    times+=("$stage|$((SECONDS - start))")
    if [ "$status" -ne 0 ]; then
      echo "FAIL: $stage exited with $status, above" | tee -a "$log"
      first=$status
      break
    fi
  done
  wait
  at=0
  for name in "${aside[@]}"; do
    at=$((at + 1))
    tee -a "$log" <"$log.aside$at"
    read -r status start <"$log.aside$at.status"
    rm -f "$log.aside$at" "$log.aside$at.status"
    times+=("$name (beside)|$start")
    if [ "$status" -ne 0 ]; then
      echo "FAIL: $name exited with $status, above" | tee -a "$log"
      [ "$first" -ne 0 ] || first=$status
    fi
  done
  {
    echo "== the stages' times, on $(nproc) cores"
    printf '%s\n' "${times[@]}" | awk -F'|' '{ printf "  %-28s %6d s\n", $1, $2 }'
  } | tee -a "$log"
  return "$first"
}

# ci_run WORK CHECKOUT STAGE...: CI's run: the stages (run_stages), then its audits: /etc/apt
# must be as it was (but for files that packages installed brought), /tmp (tmp_root, /tmp
# unless set) hold nothing but WORK, the folder of the run's own records, which must be there
# already, and the CHECKOUT where it lies in /tmp; and every count of tests in the stages'
# output must be read, and none failed. Returns 1 when any of it failed.
ci_run() {
  local work="$1" checkout="$2" status=0 apt_changes leftovers tmp="${tmp_root:-/tmp}" top=""
  shift 2
  case "$checkout" in
    "$tmp"/*) top=${checkout#"$tmp"/} top="$tmp/${top%%/*}" ;;
  esac
  etc_apt_fingerprint >"$work/apt-before"
  : >"$work/log"
  run_stages "$work/log" "$@" || status=1
  apt_changes=$(etc_apt_changes "$work/apt-before")
  if [ -z "$apt_changes" ]; then
    echo "/etc/apt unchanged: $(grep -c . "$work/apt-before") files, the same checksums" \
      "(besides files of packages installed: $(etc_apt_fingerprint |
        grep -vcxFf "$work/apt-before"))"
  else
    printf 'FAIL: /etc/apt changed during the run:\n%s\n' "$apt_changes"
    status=1
  fi
  leftovers=$(tmp_leftovers "$tmp" "$work" "$top")
  if [ -z "$leftovers" ]; then
    echo "$tmp: nothing left behind; it holds only the run's records, the checkout and shared" \
      "folders: $(find "$tmp" -mindepth 1 -maxdepth 1 -printf '%f ')"
  else
    printf 'FAIL: the run left these behind:\n%s\n' "$leftovers"
    status=1
  fi
  count_tests "$work/log" || status=1
  return "$status"
}
