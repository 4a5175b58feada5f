# shellcheck shell=bash
# Timing for a CI script of several long stages. Source it; it only defines a function.

# stage NAME: ends the current stage, printing its time, and names the next, after the
# script's own name for its work (stage_of); `stage ""` ends the last.
stage() {
  local now
  now=$(date +%s)
  [ -n "${stage_name:-}" ] && echo "-- $stage_name: $((now - stage_start)) s"
  stage_name="$1" stage_start=$now
  [ -z "$stage_name" ] || echo "== ${stage_of:?}: $stage_name"
}
