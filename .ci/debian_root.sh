# shellcheck shell=bash
# Removing root file systems that CI makes. Source it; it only defines functions.

# unmount_all TARGET...: unmounts each TARGET with everything mounted below it, lazily where it
# is still busy.
unmount_all() {
  local target
  for target in "$@"; do
    umount --recursive "$target" 2>/dev/null || umount --recursive --lazy "$target" 2>/dev/null ||
      true
  done
}

# remove_root DIR: removes DIR, a root file system made by a script, once nothing is mounted
# below it, and never across into another file system: deleting it while the host's /dev, /proc
# or /sys is bound inside would delete the host's own files. Where something stays mounted, DIR
# is left in place, and that said.
remove_root() {
  [ -e "$1" ] || return 0
  if findmnt --raw --noheadings --output TARGET | grep -q "^$1/"; then
    echo "$0: still mounted below $1; left in place" >&2
    return 1
  fi
  rm -rf --one-file-system "$1"
}
