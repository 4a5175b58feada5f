# shellcheck shell=bash
# CI's check that a run leaves nothing in /tmp. The run works in a mount namespace of its own
# whose /tmp is an empty tmpfs: whatever is there at its end is the run's own, and the
# machine's /tmp is out of its reach. Source it; it only defines functions.

# with_private_tmp COMMAND...: runs COMMAND, as root, in a mount namespace of its own whose
# /tmp is an empty tmpfs, with TMPDIR pointing there; the current folder, when it lies under
# /tmp, is bound back at its own path; it fails before COMMAND runs unless both are so. The
# namespace, and all mounted in it, ends with the last process in it.
with_private_tmp() {
  [ "$(id -u)" -eq 0 ] ||
    {
      echo "$0: run it as root (it mounts a private /tmp; the arm64 stage chroots)" >&2
      return 1
    }
  # shellcheck disable=SC2016 # a script for the bash in the namespace
  unshare --mount --propagation private -- bash -c '
    set -eu
    here=$PWD
    exec 3<"$here"
    machine_tmp=$(stat -c %d /tmp)
    mount -t tmpfs -o mode=1777 ci-tmp /tmp
    # The audit at the end trusts both this and the folder bound back below: a /tmp that is
    # the one it covers (the machine'"'"'s, or a run'"'"'s around this one), or a folder that is not
    # the one the run was started in, would pass it while proving nothing.
    [ "$(stat -f -c %T /tmp)" = tmpfs ] && [ "$(stat -c %d /tmp)" != "$machine_tmp" ] &&
      [ -z "$(ls -A /tmp)" ] ||
      { echo "FAIL: /tmp in the run'"'"'s namespace is not its own empty tmpfs" >&2; exit 1; }
    # The folder is reached through the descriptor opened before /tmp was covered; mount must
    # not turn it back into a path, which now names an empty folder in the new /tmp.
    case "$here" in
      /tmp/*) mkdir -p "$here" && mount --no-canonicalize --bind /proc/self/fd/3 "$here" ;;
    esac
    [ "$(stat -L -c %d:%i /proc/self/fd/3)" = "$(stat -c %d:%i "$here")" ] ||
      { echo "FAIL: $here in the run'"'"'s namespace is not the folder it was started in" >&2; exit 1; }
    exec 3<&-
    cd "$here"
    export TMPDIR=/tmp
    exec "$@"' with_private_tmp "$@"
}

# tmp_leftovers TMP [KEPT...]: what is in TMP but KEPT (paths that are the run's own records,
# or lead to them), a path a line, sorted: its entries and the entries of its shared folders
# (sticky and writable by all, as X's socket folder /tmp/.X11-unix). A shared folder itself is
# no leftover: a program may make one, and must not remove it, since others may use it.
tmp_leftovers() {
  local tmp="$1" entry kept
  shift
  while IFS= read -r -d '' entry; do
    for kept in "$@"; do
      [ "$entry" = "$kept" ] && continue 2
    done
    if [ -n "$(find "$entry" -maxdepth 0 -type d -perm -1777)" ]; then
      find "$entry" -mindepth 1 -maxdepth 1
    else
      echo "$entry"
    fi
  done < <(find "$tmp" -mindepth 1 -maxdepth 1 -print0) | LC_ALL=C sort
}
