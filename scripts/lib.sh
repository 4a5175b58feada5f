# Shell helpers shared by the scripts in this folder. Source it, do not run it:
#   . "$(dirname "$0")/lib.sh"

# as_root COMMAND...: runs COMMAND as root: directly when we are root, else through sudo.
# env carries DEBIAN_FRONTEND across sudo, which would drop it.
as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    env DEBIAN_FRONTEND=noninteractive "$@"
  else
    sudo env DEBIAN_FRONTEND=noninteractive "$@"
  fi
}

# package_installed NAME: true when the Debian package NAME is installed.
package_installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}

# install_packages NAME...: installs those of the Debian packages that are missing, printing one
# line for the lot, or apt's whole output when it fails. Without root or sudo it says what to
# install and fails.
install_packages() {
  local missing=() package
  for package in "$@"; do
    package_installed "$package" || missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ] && ! command -v sudo >/dev/null; then
    echo "These Debian packages are missing: ${missing[*]}" >&2
    echo "Install them as root (apt-get install ${missing[*]}), or run this as root." >&2
    return 1
  fi
  echo "Installing ${#missing[@]} Debian packages: ${missing[*]}"
  local log
  log=$(mktemp)
  if ! { as_root apt-get update -qq && as_root apt-get install -y -qq --no-install-recommends \
    "${missing[@]}"; } >"$log" 2>&1; then
    cat "$log" >&2
    rm -f "$log"
    echo "Installing the packages failed." >&2
    return 1
  fi
  rm -f "$log"
}

# apt_mirror PATH: the first URI in this machine's apt sources that ends in /PATH (debian,
# debian-security), without a trailing slash; nothing when there is none.
apt_mirror() {
  local files=(/etc/apt/sources.list /etc/apt/sources.list.d/*.sources
    /etc/apt/sources.list.d/*.list)
  { grep -shoE "https?://[^ ]+/$1/?( |$)" "${files[@]}" || true; } | head -n 1 | tr -d ' ' |
    sed 's:/$::'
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
