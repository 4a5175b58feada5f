# shellcheck shell=bash
# apt sources from the Debian mirrors this machine's apt already uses: for a root file system of
# another release, and for a private apt of source packages. Source it; it only defines
# functions. They read the machine's apt configuration in apt_etc, /etc/apt unless set.

# apt_sources_grep GREP_OPTION...: grep GREP_OPTION... over this machine's apt sources files
# that exist, in the order apt reads them, without their names; nothing where none matches.
apt_sources_grep() {
  local etc="${apt_etc:-/etc/apt}" files=() file
  for file in "$etc/sources.list" "$etc"/sources.list.d/*.sources "$etc"/sources.list.d/*.list; do
    [ -f "$file" ] && files+=("$file")
  done
  [ ${#files[@]} -eq 0 ] || grep -sh "$@" "${files[@]}" || true
}

# apt_mirror PATH: the first URI in this machine's apt sources that ends in /PATH (debian,
# debian-security), without a trailing slash; nothing when there is none.
apt_mirror() {
  apt_sources_grep -oE "https?://[^ ]+/$1/?( |$)" | head -n 1 | tr -d ' ' | sed 's:/$::'
}

# apt_keyring: the keyring that this machine's apt sources name for their first entry
# (Signed-By), or Debian's archive keyring; nothing when neither is there, for apt's own
# trusted keys.
apt_keyring() {
  local keyring
  keyring=$(apt_sources_grep -oiE '^Signed-By: *[^ ]+|signed-by=[^] ]+' | head -n 1 |
    sed -E 's/^[^:=]*[:=] *//')
  [ -z "$keyring" ] && keyring=/usr/share/keyrings/debian-archive-keyring.gpg
  [ ! -f "$keyring" ] || echo "$keyring"
}

# debian_sources SUITE: apt's sources (deb822) for Debian's release SUITE, from the mirrors
# this machine's apt sources use: the main archive and its updates, and the security updates
# when the machine names a mirror for them; signed by Debian's archive keyring. Fails, saying
# so, when the machine names no Debian mirror.
debian_sources() {
  local archive security keyring=/usr/share/keyrings/debian-archive-keyring.gpg
  archive=$(apt_mirror debian)
  security=$(apt_mirror debian-security)
  [ -n "$archive" ] || {
    echo "no Debian mirror in this machine's apt sources" >&2
    return 1
  }
  printf 'Types: deb\nURIs: %s\nSuites: %s %s-updates\nComponents: main\nSigned-By: %s\n' \
    "$archive" "$1" "$1" "$keyring"
  [ -z "$security" ] ||
    printf '\nTypes: deb\nURIs: %s\nSuites: %s-security\nComponents: main\nSigned-By: %s\n' \
      "$security" "$1" "$keyring"
}

# source_apt DIR: an apt of our own in DIR that knows only Debian's source packages of this
# machine's release, from the mirror its apt sources use: its own sources list, lists and
# cache, with the machine's keyrings. Sets source_apt_options, to use as
# `apt-get "${source_apt_options[@]}" ...` (update, source), which needs no root and leaves
# the machine's apt as it is.
source_apt() {
  local dir="$1" keyring signed_by="" codename mirror
  mkdir -p "$dir/lists/partial" "$dir/cache/archives/partial" "$dir/sources.list.d"
  keyring=$(apt_keyring)
  [ -n "$keyring" ] && signed_by="[signed-by=$keyring] "
  codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
  mirror=$(apt_mirror debian)
  echo "deb-src $signed_by${mirror:-http://deb.debian.org/debian} $codename main" \
    >"$dir/sources.list"
  source_apt_options=(-o "Dir::Etc::SourceList=$dir/sources.list"
    -o "Dir::Etc::SourceParts=$dir/sources.list.d" -o "Dir::State::Lists=$dir/lists"
    -o "Dir::Cache=$dir/cache")
  # As root, apt fetches as the user _apt, who may not write into a build tree.
  [ "$(id -u)" -ne 0 ] || source_apt_options+=(-o APT::Sandbox::User=root)
}
