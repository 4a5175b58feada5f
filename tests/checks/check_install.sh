#!/usr/bin/env bash
# Checks what `cmake --install` lays out: the executable in bin/, a valid desktop entry and the
# icon it names where desktops look for them, the manual page, the copyright, the changelog,
# and the explanation with every picture it shows.
# Usage: check_install.sh BUILD_DIR [PREFIX]
# Without PREFIX it installs into a temporary folder; with one, it checks an installation there.
# Run by ctest (the install_layout test) and by .ci/package_check.sh.
set -euo pipefail
build="${1:?usage: $0 BUILD_DIR [PREFIX]}"
prefix="${2:-}"
if [ -z "$prefix" ]; then
  prefix=$(mktemp -d)
  trap 'rm -rf "$prefix"' EXIT
  cmake --install "$build" --prefix "$prefix" >/dev/null
fi

. "$(dirname "$0")/../support/report_checks.sh"
desktop="$prefix/share/applications/bspline-viewer.desktop"
check "bin/bspline_viewer is executable" test -x "$prefix/bin/bspline_viewer"
check "desktop entry installed" test -f "$desktop"
check "desktop entry valid" desktop-file-validate "$desktop"
check "desktop entry starts bspline_viewer" grep -qx 'Exec=bspline_viewer' "$desktop"
icon=$(sed -n 's/^Icon=//p' "$desktop" 2>/dev/null)
check "the desktop entry's icon ($icon) installed" \
  test -f "$prefix/share/icons/hicolor/scalable/apps/$icon.svg"
check "manual page installed, gzipped" gzip -t "$prefix/share/man/man1/bspline_viewer.1.gz"
check "copyright installed" grep -q '^License: Expat' "$prefix/share/doc/bspline-viewer/copyright"
check "changelog installed, gzipped" gzip -t "$prefix/share/doc/bspline-viewer/changelog.gz"
doc="$prefix/share/doc/bspline-viewer"
check "the explanation installed" test -f "$doc/how-it-works.md"
while read -r picture; do
  check "the explanation's $picture installed beside it" test -f "$doc/$picture"
done < <(grep -oE '!\[[^]]*\]\([^)]*\)' "$doc/how-it-works.md" 2>/dev/null |
  sed -E 's/.*\(([^)]*)\)$/\1/')
exit "$(checks_failed)"
