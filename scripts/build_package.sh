#!/usr/bin/env bash
# Builds the Debian package of the commit checked out, Debian's way: dpkg-buildpackage on
# debian/ (debhelper's cmake build system), in a copy of the commit's files (git archive), so
# that nothing of the checkout's own state goes in. Puts bspline-viewer_VERSION_ARCH.deb into
# FOLDER and prints its path.
# VERSION, when given and not the changelog's newest (a release of a commit that no tag names,
# 1.0.0+g0123abcd say), heads the copy's changelog, dated SOURCE_DATE_EPOCH (else the commit's
# time).
# Usage: scripts/build_package.sh FOLDER [VERSION]
# Run by contributors, by scripts/release.sh and by CI.
set -euo pipefail
out="${1:?usage: $0 FOLDER [VERSION]}"
version="${2:-}"
mkdir -p "$out"
out=$(cd "$out" && pwd)
cd "$(dirname "$0")/.."
./scripts/deps.sh package

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
src="$work/bspline-viewer"
mkdir "$src"
git archive HEAD | tar -x -C "$src"
newest=$(dpkg-parsechangelog -l "$src/debian/changelog" -S Version)
if [ -n "$version" ] && [ "$version" != "$newest" ]; then
  when=$(date -u -R -d "@${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}")
  {
    printf 'bspline-viewer (%s) unstable; urgency=medium\n\n' "$version"
    printf '  * Built from commit %s.\n\n' "$(git rev-parse HEAD)"
    printf ' -- %s  %s\n\n' "$(dpkg-parsechangelog -l "$src/debian/changelog" -S Maintainer)" \
      "$when"
    cat "$src/debian/changelog"
  } >"$work/changelog"
  mv "$work/changelog" "$src/debian/changelog"
fi
(cd "$src" && dpkg-buildpackage -us -uc -b) >"$work/build.log" 2>&1 ||
  { cat "$work/build.log" >&2; exit 1; }
package=$(cd "$work" && ls bspline-viewer_*.deb)
mv "$work/$package" "$out/"
echo "$out/$package"
