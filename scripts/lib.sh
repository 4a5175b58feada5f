# shellcheck shell=bash
# Shell helpers of the user's commands in this folder: installing packages, root rights, the
# build presets and the quiet runner. Source it (. "$(dirname "$0")/lib.sh"); it only defines
# functions.

# as_root COMMAND...: runs COMMAND as root: directly when we are root, else through sudo.
# env carries DEBIAN_FRONTEND across sudo, which would drop it.
as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    env DEBIAN_FRONTEND=noninteractive "$@"
  else
    sudo env DEBIAN_FRONTEND=noninteractive "$@"
  fi
}

# may_install: true when this shell may install packages: as root, or through a sudo that
# needs no password, or that can ask for one on the terminal (one is attached: /dev/tty opens)
# and is then let through.
may_install() {
  [ "$(id -u)" -eq 0 ] && return 0
  command -v sudo >/dev/null || return 1
  sudo -n true 2>/dev/null && return 0
  { : </dev/tty; } 2>/dev/null && sudo -v
}

# apt_get ARG...: apt-get ARG... as root. When another apt or dpkg holds apt's locks, as
# unattended upgrades do every day, apt waits for it (BSPLINE_APT_LOCK_WAIT seconds at most,
# 10 minutes by default) instead of failing at once, and says whom it waits for.
apt_get() {
  as_root apt-get -o DPkg::Lock::Timeout="${BSPLINE_APT_LOCK_WAIT:-600}" "$@"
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
  if ! apt_update "$log" "$start"; then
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
    : >"$log" # the update passed; this install shows its words on the terminal
    apt_get install -y --no-install-recommends -o Dpkg::Progress-Fancy=1 "${missing[@]}"
  else
    apt_logged "$log" "$start" "$added" install -y -q --no-install-recommends "${missing[@]}"
  fi || {
    install_failed "$log"
    return 1
  }
  rm -f "$log"
  echo "Installed them in $((SECONDS - start)) s."
}

# apt_logged LOG START PLANNED ARG...: apt_get ARG... with its output in LOG, printing a line of
# progress every 10 seconds (seconds since START, packages fetched, and of PLANNED set up unless
# PLANNED is empty), and apt's own line once when it waits for another's lock; returns apt's
# status.
apt_logged() {
  local log="$1" start="$2" planned="$3" waiting="" line
  shift 3
  apt_get "$@" >"$log" 2>&1 &
  local apt=$! next=$((SECONDS + 10)) running=1
  while [ "$running" -eq 1 ]; do
    kill -0 "$apt" 2>/dev/null || running=0
    if [ -z "$waiting" ] && waiting=$(grep -m1 '^Waiting for cache lock' "$log"); then
      echo "  $waiting"
    fi
    [ "$running" -eq 1 ] || break
    if [ "$SECONDS" -ge "$next" ]; then
      line="  $((SECONDS - start)) s: $(grep -c '^Get:' "$log") fetched"
      [ -z "$planned" ] || line+=", $(grep -c '^Setting up ' "$log") of $planned set up"
      echo "$line"
      next=$((next + 10))
    fi
    sleep 1
  done
  wait "$apt"
}

# apt_update LOG START: apt_logged LOG START "" update -q. apt-get update does not wait for
# the package lists' lock as the others wait for dpkg's (DPkg::Lock::Timeout is dpkg's alone),
# and another install's update holds it: on that error alone it runs again, once a second, for
# as long as apt_get waits for dpkg's lock, saying once whom it waits for.
apt_update() {
  local log="$1" start="$2" limit=$((SECONDS + ${BSPLINE_APT_LOCK_WAIT:-600})) said=""
  until apt_logged "$log" "$start" "" update -q; do
    grep -q '^E: Could not get lock /var/lib/apt/lists/lock' "$log" || return 1
    if [ -z "$said" ]; then
      echo "  Waiting for the package lists' lock: $(sed -n 's/^E: \(Could not get lock \)/\1/p' "$log")"
      said=1
    fi
    [ "$SECONDS" -lt "$limit" ] || return 1
    sleep 1
  done
}

# install_failed LOG: shows apt's whole output from LOG, which it removes, and says it failed.
install_failed() {
  cat "$1" >&2
  rm -f "$1"
  echo "Installing the packages failed." >&2
}

# zip_holds ZIP FILE...: fails, saying which, unless ZIP holds each FILE (below its top folder);
# then prints ZIP's size and how many entries it holds.
zip_holds() {
  local zip="$1" listing file
  listing=$(unzip -Z1 "$zip")
  for file in "${@:2}"; do
    grep -q "/$file\$" <<<"$listing" || {
      echo "FAIL: $file missing from $zip" >&2
      return 1
    }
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
