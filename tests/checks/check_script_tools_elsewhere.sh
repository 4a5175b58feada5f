#!/usr/bin/env bash
# The script-tools check (lint.sh tools) on a machine that has more than the lists: a minimal
# Debian root like this machine's, with gawk installed (so apt's alternatives make awk gawk, as
# on many desktops) and an awk and a python3 of someone's own in /usr/local/bin. The check must
# pass there on this checkout as it does here: awk comes with mawk, a required package,
# whichever is chosen, and /usr/local holds no Debian package. Needs root (it mounts and
# chroots) and mmdebstrap; skipped (77) without them.
# Usage: check_script_tools_elsewhere.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
[ "$(id -u)" -eq 0 ] || {
  echo "skipped: needs root, to make a root file system"
  exit 77
}
command -v mmdebstrap >/dev/null || {
  echo "skipped: needs mmdebstrap"
  exit 77
}
. scripts/debian_root.sh
own_mount_namespace "$PWD/tests/checks/check_script_tools_elsewhere.sh" "$@"

. /etc/os-release
root=$(mktemp -d)
trap 'remove_root "$root"' EXIT
make_debian_root "$VERSION_CODENAME" "$(dpkg --print-architecture)" "$root" \
  --include=gawk,python3,shfmt >/dev/null
chosen=$(chroot "$root" readlink -f /usr/bin/awk)
[ "$chosen" = /usr/bin/gawk ] || {
  echo "FAIL: awk is $chosen there, not gawk" >&2
  exit 1
}
for tool in awk python3; do
  printf '%s\n' '#!/bin/sh' 'exit 1' >"$root/usr/local/bin/$tool"
  chmod +x "$root/usr/local/bin/$tool"
done
# The checkout as it is, uncommitted changes too, but not its build trees (.gitignore's).
mkdir "$root/checkout"
git ls-files -z --cached --others --exclude-standard | tar --null -T - -cf - |
  tar -xf - -C "$root/checkout"
echo "awk is $chosen; /usr/local/bin has its own awk and python3"
chroot "$root" /usr/bin/python3 /checkout/tests/checks/check_script_tools.py /checkout
echo "the check passed there"
