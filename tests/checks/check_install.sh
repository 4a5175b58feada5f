#!/usr/bin/env bash
# Checks an installation of the viewer. From a build tree, what `cmake --install` lays out: the
# executable in bin/ and the explanation with every picture it shows. With --installed, the
# Debian package as installed under PREFIX: that, and what debian/ adds: a valid desktop entry
# and the icon it names where desktops look for them, the manual page, the copyright and the
# changelog.
# Usage: check_install.sh BUILD_DIR | check_install.sh --installed PREFIX
# Run by ctest (the install_layout test) and by the package's autopkgtest (debian/tests).
set -euo pipefail
usage="usage: $0 BUILD_DIR | $0 --installed PREFIX"
installed=0
if [ "${1:-}" = --installed ]; then
  installed=1
  prefix="${2:?$usage}"
else
  build="${1:?$usage}"
  prefix=$(mktemp -d)
  trap 'rm -rf "$prefix"' EXIT
  cmake --install "$build" --prefix "$prefix" >/dev/null
fi

. "$(dirname "$0")/../support/report_checks.sh"
doc="$prefix/share/doc/bspline-viewer"
check "bin/bspline_viewer is executable" test -x "$prefix/bin/bspline_viewer"
check "the explanation installed" test -f "$doc/how-it-works.md"
while read -r picture; do
  check "the explanation's $picture installed beside it" test -f "$doc/$picture"
done < <(grep -oE '!\[[^]]*\]\([^)]*\)' "$doc/how-it-works.md" 2>/dev/null |
  sed -E 's/.*\(([^)]*)\)$/\1/')
if [ "$installed" -eq 1 ]; then
  desktop="$prefix/share/applications/bspline-viewer.desktop"
  check "desktop entry installed" test -f "$desktop"
  check "desktop entry valid" desktop-file-validate "$desktop"
  check "desktop entry starts bspline_viewer" grep -qx 'Exec=bspline_viewer' "$desktop"
  icon=$(sed -n 's/^Icon=//p' "$desktop" 2>/dev/null)
  check "the desktop entry's icon ($icon) installed" \
    test -f "$prefix/share/icons/hicolor/scalable/apps/$icon.svg"
  check "manual page installed, gzipped" gzip -t "$prefix/share/man/man1/bspline_viewer.1.gz"
  check "copyright installed" grep -q '^License: Expat' "$doc/copyright"
  check "changelog installed, gzipped" gzip -t "$doc/changelog.gz"
fi
exit "$(checks_failed)"
