# shellcheck shell=bash
# CI's check that a run leaves the machine's apt configuration as it was: the scripts may
# install packages, and change nothing else. Source it; it only defines functions. They read
# apt_etc, /etc/apt unless set.

# etc_apt_fingerprint: each file and symbolic link under /etc/apt with its checksum (a link's
# of its target's path, so that a link pointed elsewhere is a change), a line each, sorted.
etc_apt_fingerprint() {
  local path
  find "${apt_etc:-/etc/apt}" \( -type f -o -type l \) -print0 | LC_ALL=C sort -z |
    while IFS= read -r -d '' path; do
      if [ -L "$path" ]; then
        printf '%s  %s\n' "$(readlink "$path" | sha256sum | cut -c1-64)" "$path"
      else
        sha256sum "$path"
      fi
    done
}

# etc_apt_changes BEFORE: what changed under /etc/apt since BEFORE, a file that
# etc_apt_fingerprint wrote, a line each; nothing when nothing did. A file that a package
# installed since then brought with it (appstream's apt.conf.d entry, say) is no change.
etc_apt_changes() {
  local sum path
  while read -r sum path; do
    grep -qxF "$sum  $path" "$1" && continue
    if ! cut -c67- "$1" | grep -qxF "$path" && dpkg -S "$path" >/dev/null 2>&1; then
      continue
    fi
    echo "changed: $path"
  done < <(etc_apt_fingerprint)
  while read -r sum path; do
    [ -e "$path" ] || [ -L "$path" ] || echo "removed: $path"
  done <"$1"
}
