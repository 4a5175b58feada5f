#!/usr/bin/env bash
# Builds the Debian package, checks it with lintian, installs it on this machine, checks what
# it installed and runs the end-to-end window tests against the installed
# /usr/bin/bspline_viewer; then removes the package again. Run after scripts/test.sh, which
# builds the release tree and its tests.
# Run by CI (.ci/run).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib.sh

rm -f build/bspline-viewer_*.deb
cpack --preset deb >/dev/null
package=$(ls build/bspline-viewer_*.deb)
echo "== package $package"
dpkg-deb --field "$package" Package Version Architecture Depends Recommends
echo "== lintian"
# Any tag fails, down to the pedantic ones; only those the package overrides (with its reason)
# pass. Lintian frowns on running as root, as CI does, and says so on stderr.
# Its scratch files go into a folder of ours, which it would otherwise leave in /tmp.
lintian_tmp=$(mktemp -d)
lintian_status=0
TMPDIR="$lintian_tmp" lintian --pedantic -I --fail-on error,warning,info,pedantic "$package" 2> >(
  grep -v 'running with root privileges' >&2) || lintian_status=$?
rm -rf "$lintian_tmp"
[ "$lintian_status" -eq 0 ] || exit "$lintian_status"
echo "no tags"

# Two runs on one machine (two clones, or a contributor's run beside CI) share /usr: one would
# remove the package while the other tests it. dpkg's own folder is there on every Debian and
# serves as the lock, so no file is made for it; dpkg and apt lock with fcntl, which an flock
# does not touch.
exec {dpkg_folder}</var/lib/dpkg
if ! flock -n "$dpkg_folder"; then
  echo "Another run is checking its installed package; waiting for it to finish."
  flock "$dpkg_folder"
fi
installed_here=0
package_installed bspline-viewer || installed_here=1
remove() {
  [ "$installed_here" -eq 1 ] && apt_get remove -y -qq bspline-viewer >/dev/null
  return 0
}
trap remove EXIT
# apt's own line, should it wait for another apt's lock, and nothing else of its output.
apt_get install -y -q "./$package" | awk '/^Waiting for cache lock/ && !seen++'

./tests/checks/check_install.sh build /usr
./tests/checks/check_hardening.sh /usr/bin/bspline_viewer build/compile_commands.json
BSPLINE_VIEWER=/usr/bin/bspline_viewer ./scripts/with_display.sh \
  ctest --preset release -R '^RunningViewer\.'
