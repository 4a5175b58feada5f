#!/usr/bin/env bash
# Builds the Debian package, installs it on this machine, checks what it installed and runs
# the end-to-end window tests against the installed /usr/bin/bspline_viewer; then removes the
# package again. Run after scripts/test.sh, which builds the release tree and its tests.
set -euo pipefail
cd "$(dirname "$0")/.."

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)

rm -f build/bspline-viewer_*.deb
(cd build && cpack -G DEB >/dev/null)
package=$(ls build/bspline-viewer_*.deb)
echo "== package $package"
dpkg-deb --info "$package" | sed -n '/Package:/,/Description:/p'

installed_here=0
if ! dpkg-query -W -f='${Status}' bspline-viewer 2>/dev/null | grep -q 'install ok installed'; then
  installed_here=1
fi
remove() {
  [ "$installed_here" -eq 1 ] && "${sudo[@]}" apt-get remove -y -qq bspline-viewer >/dev/null
  return 0
}
trap remove EXIT
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "./$package" >/dev/null

./scripts/check_install.sh build /usr
./scripts/check_hardening.sh /usr/bin/bspline_viewer build/compile_commands.json
BSPLINE_VIEWER=/usr/bin/bspline_viewer ./scripts/with_display.sh \
  ctest --preset release -R '^RunningViewer\.'
