# Shell helpers shared by the scripts in this folder. Source it, do not run it:
#   . "$(dirname "$0")/lib.sh"

# Where this machine keeps its apt configuration, and its temporary files; only the tests put
# them elsewhere.
apt_etc=/etc/apt
tmp_root=/tmp

# as_root COMMAND...: runs COMMAND as root: directly when we are root, else through sudo.
# env carries DEBIAN_FRONTEND across sudo, which would drop it.
as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    env DEBIAN_FRONTEND=noninteractive "$@"
  else
    sudo env DEBIAN_FRONTEND=noninteractive "$@"
  fi
}

# has_terminal: true when a terminal is attached, on which sudo could ask for a password.
has_terminal() {
  { : </dev/tty; } 2>/dev/null
}

# may_install: true when this shell may install packages: as root, or through a sudo that
# needs no password, or that can ask for one on the terminal and is then let through.
may_install() {
  [ "$(id -u)" -eq 0 ] && return 0
  command -v sudo >/dev/null || return 1
  sudo -n true 2>/dev/null && return 0
  has_terminal && sudo -v
}

# apt_get ARG...: apt-get ARG... as root. When another apt or dpkg holds apt's locks, as
# unattended upgrades do every day, it says so and waits for them (BSPLINE_APT_LOCK_WAIT
# seconds at most, 10 minutes by default) instead of failing at once. apt's errors come
# after it has finished.
apt_get() {
  local errors status waited=0 poll="${BSPLINE_APT_LOCK_POLL:-5}"
  local limit="${BSPLINE_APT_LOCK_WAIT:-600}"
  errors=$(mktemp)
  while :; do
    status=0
    as_root apt-get "$@" 2>"$errors" || status=$?
    [ "$status" -eq 0 ] && break
    grep -qE 'Could not get lock|Unable to (acquire|lock)' "$errors" || break
    if [ "$waited" -ge "$limit" ]; then
      echo "apt's lock was still held after ${waited} s; run this again once it is free." >&2
      break
    fi
    if [ "$waited" -eq 0 ]; then
      echo "Another apt or dpkg is running ($(grep -om1 'held by process.*' "$errors" ||
        grep -om1 '/var/[^ )]*' "$errors")); waiting for it to finish," \
        "for ${limit} s at most." >&2
    elif [ $((waited % 60)) -lt "$poll" ]; then
      echo "  still waiting for apt's lock after ${waited} s" >&2
    fi
    sleep "$poll"
    waited=$((waited + poll))
  done
  [ "$waited" -gt 0 ] && [ "$status" -eq 0 ] && echo "apt's lock is free again; going on." >&2
  cat "$errors" >&2
  rm -f "$errors"
  return "$status"
}

# package_installed NAME: true when the Debian package NAME is installed.
package_installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}

# install_packages NAME...: installs those of the Debian packages that are missing. It first
# says how many packages apt will add for them and how much it will download, then shows apt's
# own progress on a terminal, or a line of progress every 10 seconds elsewhere; apt's whole
# output only when it fails. Where it may not install, it names the missing packages and the
# command that installs them, and fails.
install_packages() {
  local missing=() package
  for package in "$@"; do
    package_installed "$package" || missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if ! may_install; then
    echo "These Debian packages are missing: ${missing[*]}" >&2
    echo "This needs root, or a sudo that lets you in, to install them. Install them with" >&2
    echo "  sudo apt-get install --no-install-recommends ${missing[*]}" >&2
    echo "(or, as root, the same without sudo), then run this again." >&2
    return 1
  fi
  local log start=$SECONDS
  log=$(mktemp)
  echo "Missing Debian packages: ${missing[*]}. Updating apt's package lists."
  if ! apt_get update -q >"$log" 2>&1; then
    install_failed "$log"
    return 1
  fi
  local added download
  # grep -c fails on a count of 0 (another apt installed them meanwhile): a count still.
  added=$(apt-get -s install --no-install-recommends "${missing[@]}" 2>/dev/null |
    { grep -c '^Inst ' || true; })
  download=$(apt-get -qq --print-uris install --no-install-recommends "${missing[@]}" \
    2>/dev/null | awk '{ sum += $3 } END { printf "%.1f MB", sum / 1e6 }')
  echo "apt will add $added packages for them, downloading $download."
  if [ -t 1 ]; then
    if ! apt_get install -y --no-install-recommends -o Dpkg::Progress-Fancy=1 "${missing[@]}"; then
      rm -f "$log"
      echo "Installing the packages failed." >&2
      return 1
    fi
  else
    apt_get install -y -q --no-install-recommends "${missing[@]}" >"$log" 2>&1 &
    local apt=$! next=$((SECONDS + 10))
    while kill -0 "$apt" 2>/dev/null; do
      if [ "$SECONDS" -ge "$next" ]; then
        echo "  $((SECONDS - start)) s: $(grep -c '^Get:' "$log") fetched," \
          "$(grep -c '^Setting up ' "$log") of $added set up"
        next=$((next + 10))
      fi
      sleep 1
    done
    if ! wait "$apt"; then
      install_failed "$log"
      return 1
    fi
  fi
  rm -f "$log"
  echo "Installed them in $((SECONDS - start)) s."
}

# install_failed LOG: shows apt's whole output from LOG, which it removes, and says it failed.
install_failed() {
  cat "$1" >&2
  rm -f "$1"
  echo "Installing the packages failed." >&2
}

# apt_sources: sets apt_source_files to this machine's apt sources files, in the order apt
# reads them.
apt_sources() {
  apt_source_files=("$apt_etc/sources.list" "$apt_etc"/sources.list.d/*.sources
    "$apt_etc"/sources.list.d/*.list)
}

# apt_mirror PATH: the first URI in this machine's apt sources that ends in /PATH (debian,
# debian-security), without a trailing slash; nothing when there is none.
apt_mirror() {
  local apt_source_files
  apt_sources
  { grep -shoE "https?://[^ ]+/$1/?( |$)" "${apt_source_files[@]}" || true; } | head -n 1 |
    tr -d ' ' | sed 's:/$::'
}

# apt_keyring: the keyring that this machine's apt sources name for their first entry
# (Signed-By), or Debian's archive keyring; nothing when neither is there, for apt's own
# trusted keys.
apt_keyring() {
  local keyring apt_source_files
  apt_sources
  keyring=$({ grep -shoiE '^Signed-By: *[^ ]+|signed-by=[^] ]+' "${apt_source_files[@]}" ||
    true; } | head -n 1 | sed -E 's/^[^:=]*[:=] *//')
  [ -z "$keyring" ] && keyring=/usr/share/keyrings/debian-archive-keyring.gpg
  [ -f "$keyring" ] && echo "$keyring"
  return 0
}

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

# debian_sources SUITE: apt's sources (deb822) for Debian's release SUITE, from the mirrors
# this machine's apt sources use: the main archive and its updates, and the security updates
# when the machine names a mirror for them; signed by Debian's archive keyring. Fails, saying
# so, when the machine names no Debian mirror.
debian_sources() {
  local archive security keyring=/usr/share/keyrings/debian-archive-keyring.gpg
  archive=$(apt_mirror debian)
  security=$(apt_mirror debian-security)
  [ -n "$archive" ] || { echo "no Debian mirror in this machine's apt sources" >&2; return 1; }
  printf 'Types: deb\nURIs: %s\nSuites: %s %s-updates\nComponents: main\nSigned-By: %s\n' \
    "$archive" "$1" "$1" "$keyring"
  [ -z "$security" ] ||
    printf '\nTypes: deb\nURIs: %s\nSuites: %s-security\nComponents: main\nSigned-By: %s\n' \
      "$security" "$1" "$keyring"
}

# source_entry [OPTIONS]: the deb-src line for the main archive of this machine's Debian
# release, from the mirror its apt sources use; OPTIONS ("[signed-by=...] ") go before the URI.
source_entry() {
  local codename mirror
  codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
  mirror=$(apt_mirror debian)
  echo "deb-src ${1:-}${mirror:-http://deb.debian.org/debian} $codename main"
}

# source_apt DIR: an apt of our own in DIR that knows only Debian's source packages from the
# mirror this machine uses: its own sources list, lists and cache, with the machine's
# keyrings. Sets source_apt_options, to use as `apt-get "${source_apt_options[@]}" ...`
# (update, source), which needs no root and leaves the machine's apt as it is.
source_apt() {
  local dir="$1" keyring signed_by=""
  mkdir -p "$dir/lists/partial" "$dir/cache/archives/partial" "$dir/sources.list.d"
  keyring=$(apt_keyring)
  [ -n "$keyring" ] && signed_by="[signed-by=$keyring] "
  source_entry "$signed_by" >"$dir/sources.list"
  source_apt_options=(-o "Dir::Etc::SourceList=$dir/sources.list"
    -o "Dir::Etc::SourceParts=$dir/sources.list.d" -o "Dir::State::Lists=$dir/lists"
    -o "Dir::Cache=$dir/cache")
  # As root, apt fetches as the user _apt, who may not write into a build tree.
  [ "$(id -u)" -eq 0 ] && source_apt_options+=(-o APT::Sandbox::User=root)
  return 0
}

# forget_old_source_list: earlier versions of the Windows build added a deb-src line to the
# machine's own apt sources, which breaks apt where those sources name a keyring. That file,
# where it still holds exactly what they wrote, is removed.
forget_old_source_list() {
  local old="$apt_etc/sources.list.d/bspline-viewer-sources.list"
  [ -f "$old" ] || return 0
  if [ "$(cat "$old")" = "$(source_entry)" ]; then
    echo "Removing $old, which an earlier version of the Windows build wrote."
    as_root rm -f "$old"
  fi
}

# etc_apt_fingerprint: each file under /etc/apt with its checksum, a line each.
etc_apt_fingerprint() {
  find "$apt_etc" \( -type f -o -type l \) -print0 | sort -z | xargs -0 sha256sum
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
    [ -e "$path" ] || echo "removed: $path"
  done <"$1"
}

# tmp_listing: what is in /tmp, a path a line, sorted: its entries, and those of its folders
# that everyone shares (sticky and writable by all, as X's socket folder is).
tmp_listing() {
  local shared
  # Others make and remove files here all the time: one gone while find looks is no error.
  {
    find "$tmp_root" -mindepth 1 -maxdepth 1 2>/dev/null || true
    while IFS= read -r shared; do
      find "$shared" -mindepth 1 -maxdepth 1 2>/dev/null || true
    done < <(find "$tmp_root" -mindepth 1 -maxdepth 1 -type d -perm -1777 2>/dev/null || true)
  } | LC_ALL=C sort
}

# held_by_others MARK: the files and folders that running processes whose environment lacks
# MARK (a VAR=VALUE the run exports) hold open, work in or run chrooted in, a path a line; a
# socket they hold as socket:[INODE].
held_by_others() {
  local proc
  for proc in /proc/[0-9]*; do
    grep -qzxF -- "$1" "$proc/environ" 2>/dev/null && continue
    find "$proc/fd" "$proc/cwd" "$proc/root" -maxdepth 1 -printf '%l\n' 2>/dev/null || true
  done
}

# runs_without PID MARK: true when process PID runs and its environment lacks MARK.
runs_without() {
  [ -n "$1" ] && [ -d "/proc/$1" ] && ! grep -qzxF -- "$2" "/proc/$1/environ" 2>/dev/null
}

# tmp_leftovers BEFORE MARK: what is in /tmp that was not in BEFORE (a tmp_listing), a path a
# line, leaving out what belongs to processes still running whose environment lacks MARK (see
# not_ours). Others' short-lived files come and go meanwhile: what is left is looked at twice,
# against a fresh look at the processes each time. The run's own files, its processes gone,
# stay; another's, not held at the first look, may be gone or held at the second.
tmp_leftovers() {
  local new
  new=$(tmp_listing | LC_ALL=C comm -13 "$1" -)
  [ -n "$new" ] || return 0
  new=$(not_ours "$new" "$2")
  [ -n "$new" ] || return 0
  not_ours "$new" "$2"
}

# not_ours PATHS MARK: those of PATHS (a path a line) that are still there and that no running
# process whose environment lacks MARK owns: none holds it open or works in it (or holds
# something inside it), listens on it as a socket, is the X server whose lock file it is (or
# whose socket), or is the CI run whose folder it is (bspline-ci.PID.*).
not_ours() {
  local held path name pid
  held=$(held_by_others "$2")
  while IFS= read -r path; do
    [ -e "$path" ] || [ -L "$path" ] || continue # gone again: another process's, short-lived
    awk -v path="$path" 'index($0, path) == 1 && (length($0) == length(path) ||
      substr($0, length(path) + 1, 1) == "/") { found = 1; exit } END { exit !found }' \
      <<<"$held" && continue
    if [ -S "$path" ]; then
      awk -v path="$path" '$NF == path { print "socket:[" $7 "]" }' /proc/net/unix |
        grep -qxFf - <(printf '%s\n' "$held") && continue
    fi
    name=${path#"$tmp_root"/} pid=""
    case "$name" in
      # (a lock file gone, or never here: no pid)
      .X[0-9]*-lock | .tX[0-9]*-lock) pid=$(tr -dc 0-9 <"$path" 2>/dev/null) || true ;;
      .X11-unix/X[0-9]*)
        pid=$(tr -dc 0-9 <"$tmp_root/.${name#.X11-unix/}-lock" 2>/dev/null) || true
        ;;
      bspline-ci.[0-9]*.*) pid=${name#bspline-ci.} pid=${pid%%.*} ;;
    esac
    # A server being started writes its pid into a lock file it has just made.
    [[ "$name" == .tX* && -z "$pid" ]] && continue
    runs_without "$pid" "$2" && continue
    echo "$path"
  done <<<"$1"
}

# count_tests LOG: the tests that LOG counts, as "P passed, F failed". Each ctest run ends with
# "N% tests passed, F tests failed out of T" (skipped ones count as passed there, and are listed
# by ctest itself), the web page's tests with "web: P passed, F failed". Fails when any failed,
# or when a line that speaks of tests passed or failed is not one of those, or counts more
# failed than run: a count that cannot be read is no count of nought.
count_tests() {
  awk '/tests (passed|failed)/ || /^web: .*(passed|failed)/ {
      if ($0 ~ /^[0-9]+% tests passed, [0-9]+ tests failed out of [0-9]+$/ && $4 + 0 <= $NF + 0) {
        failed += $4; total += $NF
      } else if ($0 ~ /^web: [0-9]+ passed, [0-9]+ failed$/) {
        failed += $4; total += $2 + $4
      } else {
        print "FAIL: not a count of tests: " $0; unread = 1
      }
    }
    END { printf "%d passed, %d failed\n", total - failed, failed; exit unread || failed > 0 }' "$1"
}

# zip_holds ZIP FILE...: fails, saying which, unless ZIP holds each FILE (below its top folder);
# then prints ZIP's size and how many entries it holds.
zip_holds() {
  local zip="$1" listing file
  listing=$(unzip -Z1 "$zip")
  for file in "${@:2}"; do
    grep -q "/$file\$" <<<"$listing" || { echo "FAIL: $file missing from $zip" >&2; return 1; }
  done
  echo "$zip: $(stat -c %s "$zip") bytes, holding $(grep -c . <<<"$listing") entries"
}

# quietly COMMAND...: runs COMMAND with its output set aside, and shows that output, under the
# command line, only when COMMAND fails; returns COMMAND's status. For the commands whose
# chatter would bury the log, but whose words are the only clue when they fail.
quietly() {
  local log status=0
  log=$(mktemp)
  "$@" >"$log" 2>&1 || status=$?
  if [ "$status" -ne 0 ]; then
    echo "failed with status $status: $*" >&2
    sed 's/^/  | /' "$log" >&2
  fi
  rm -f "$log"
  return "$status"
}

# check DESCRIPTION COMMAND...: runs COMMAND and prints "ok:" or "FAIL:" with DESCRIPTION,
# and what COMMAND printed when it failed. A failure sets failed=1 for the caller to exit with.
failed=0
check() {
  local output
  if output=$("${@:2}" 2>&1); then
    echo "ok:   $1"
  else
    echo "FAIL: $1"
    [ -n "$output" ] && printf '%s\n' "$output" | sed 's/^/      /'
    failed=1
  fi
}

# stage NAME: for a script of several long stages: ends the current stage, printing its time,
# and names the next, after the script's own name for its work (stage_of); `stage ""` ends
# the last.
stage() {
  local now
  now=$(date +%s)
  [ -n "${stage_name:-}" ] && echo "-- $stage_name: $((now - stage_start)) s"
  stage_name="$1" stage_start=$now
  [ -n "$stage_name" ] && echo "== $stage_of: $stage_name"
  return 0
}

# build_preset PRESET [CMAKE_OPTION...] [-- TARGET...]: configures a CMake preset and builds it
# (all of it, or only TARGETs) on every core.
build_preset() {
  local preset="$1" options=()
  shift
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do
    options+=("$1")
    shift
  done
  [ $# -gt 0 ] && shift
  cmake --preset "$preset" "${options[@]}" >/dev/null
  cmake --build --preset "$preset" -j "$(nproc)" ${1:+--target "$@"}
}
