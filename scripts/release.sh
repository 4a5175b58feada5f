#!/usr/bin/env bash
# Makes a release of the commit checked out: every artefact a user may download, into one
# folder, with SHA256SUMS over them:
#   source   bspline-viewer-VERSION.tar.gz          the commit's files (git archive)
#   amd64    bspline-viewer_VERSION_amd64.deb       the Debian package (scripts/build_package.sh)
#   arm64    bspline-viewer_VERSION_arm64.deb       the same, built in a Debian arm64 root
#                                                   (build_package.sh --arch arm64)
#   windows  bspline-viewer-VERSION-win64.zip       scripts/build_windows.sh, the windows-zip preset
#   web      bspline-viewer-VERSION-web.zip         the web page's site (the web-zip preset)
# VERSION is project()'s where a tag vVERSION names the commit, and VERSION+gCOMMIT elsewhere.
# The same commit gives the same bytes wherever it is checked out, whenever and by whom: the
# time is the commit's (SOURCE_DATE_EPOCH), the umask, locale and time zone are fixed here, and
# Debian's strip-nondeterminism sorts the ZIPs' entries and sets their times, permissions and
# owners.
# Usage: scripts/release.sh [--only ARTEFACT,...] [FOLDER]   (by default every artefact, into
#        build-release/, made anew; a FOLDER of yours must be empty; the arm64 package needs
#        root)
# Run by maintainers making a release, and by CI (.ci/test_release.sh, the forge's workflow).
set -euo pipefail
usage="usage: $0 [--only ARTEFACT,...] [FOLDER]"
artefacts=source,amd64,arm64,windows,web
wanted=$artefacts
if [ "${1:-}" = --only ]; then
  wanted="${2:?$usage}"
  shift 2
fi
for artefact in ${wanted//,/ }; do
  [[ ",$artefacts," == *",$artefact,"* ]] ||
    {
      echo "$0: no artefact $artefact; $usage" >&2
      exit 2
    }
done
artefacts=$wanted
# A folder of the caller's is made anew and must be empty; build-release/ is a build tree.
out="${1:-}"
[ -z "$out" ] || { mkdir -p "$out" && out=$(cd "$out" && pwd); }
cd "$(dirname "$0")/.."
. scripts/lib.sh
if [ -z "$out" ]; then
  out="$PWD/build-release"
  rm -rf "$out"
  mkdir "$out"
fi
[ -z "$(ls -A "$out")" ] || {
  echo "$0: $out is not empty" >&2
  exit 1
}
if [ -n "$(git status --porcelain)" ]; then
  echo "$0: the checkout has changes that no commit holds; a release is made of a commit" >&2
  git status --short >&2
  exit 1
fi
wants() { [[ ",$artefacts," == *",$1,"* ]]; }

./scripts/deps.sh release
export SOURCE_DATE_EPOCH LC_ALL=C.UTF-8 TZ=UTC
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
umask 022
version=$(sed -n 's/^ *VERSION \([0-9.]*\)$/\1/p' CMakeLists.txt)
git describe --exact-match --tags --match "v$version" >/dev/null 2>&1 ||
  version="$version+g$(git rev-parse --short=12 HEAD)"
configure=(-DBSPLINE_VERSION="$version")
echo "== release $version of $(git rev-parse HEAD), into $out/"

if wants source; then
  echo "-- the sources"
  git archive --format=tar --prefix="bspline-viewer-$version/" HEAD |
    gzip -9 -n >"$out/bspline-viewer-$version.tar.gz"
fi
if wants amd64; then
  echo "-- the Debian package (amd64)"
  ./scripts/build_package.sh "$out" "$version" >/dev/null
fi
if wants arm64; then
  echo "-- the Debian package (arm64)"
  ./scripts/build_package.sh --arch arm64 "$out" "$version" >/dev/null
fi
if wants windows; then
  echo "-- the Windows ZIP"
  ./scripts/build_windows.sh "${configure[@]}" -- bspline_viewer
  rm -f build-windows/bspline-viewer-*.zip
  cpack --preset windows-zip >/dev/null
  mv build-windows/bspline-viewer-*-win64.zip "$out/"
  strip-nondeterminism -t zip -T "$SOURCE_DATE_EPOCH" "$out/bspline-viewer-$version-win64.zip"
fi
if wants web; then
  echo "-- the web page's site ZIP"
  ./scripts/deps.sh web
  build_preset web "${configure[@]}" >/dev/null
  rm -f build-web/bspline-viewer-*.zip
  cpack --preset web-zip >/dev/null
  mv build-web/bspline-viewer-*-web.zip "$out/"
  strip-nondeterminism -t zip -T "$SOURCE_DATE_EPOCH" "$out/bspline-viewer-$version-web.zip"
fi

(cd "$out" && sha256sum -- * >SHA256SUMS)
echo "== release $version: in $out/"
(cd "$out" && stat -c '%10s  %n' -- * && cat SHA256SUMS)
