#!/usr/bin/env bash
# Builds the Debian package of the commit checked out, Debian's way: dpkg-buildpackage on
# debian/ (debhelper's cmake build system), in a copy of the commit's files (git archive), so
# that nothing of the checkout's own state goes in. Puts bspline-viewer_VERSION_ARCH.deb into
# FOLDER and prints its path. With --arch ARCH (arm64), for that architecture: built the same
# way in a minimal Debian ARCH root of this machine's release, under emulation (as root), the
# root made for it and removed after; only what the build needs is installed there.
# VERSION, when given and not the changelog's newest (a release of a commit that no tag names,
# 1.0.0+g0123abcd say), heads the copy's changelog, dated SOURCE_DATE_EPOCH (else the commit's
# time).
# Usage: scripts/build_package.sh [--arch ARCH] FOLDER [VERSION]
# Run by contributors, by scripts/release.sh and by CI.
set -euo pipefail
usage="usage: $0 [--arch ARCH] FOLDER [VERSION]"
arch=""
if [ "${1:-}" = --arch ]; then
  arch="${2:?$usage}"
  shift 2
fi
out="${1:?$usage}"
version="${2:-}"
mkdir -p "$out"
out=$(cd "$out" && pwd)
cd "$(dirname "$0")/.."
. scripts/lib.sh
if [ -n "$arch" ] && [ "$arch" != "$(dpkg --print-architecture)" ]; then
  . scripts/debian_root.sh
  own_mount_namespace "$PWD/scripts/build_package.sh" --arch "$arch" "$@"
  ./scripts/deps.sh arm64
  enable_emulation "$arch"
  root=$(mktemp -d)
  trap 'remove_root "$root"' EXIT
  # Nothing in the root needs to outlive the build, so dpkg need not wait for the disk; man-db
  # would index every manual page the packages bring, slowly under emulation.
  make_debian_root "$(. /etc/os-release && echo "$VERSION_CODENAME")" "$arch" "$root" \
    --dpkgopt=force-unsafe-io --include=git >/dev/null
  echo "man-db man-db/auto-update boolean false" | chroot "$root" debconf-set-selections
  [ "$(chroot "$root" dpkg --print-architecture)" = "$arch" ] ||
    {
      echo "$0: the root is not $arch" >&2
      exit 1
    }
  git clone --quiet . "$root/work/bspline_viewer"
  env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
    ${SOURCE_DATE_EPOCH:+"SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH"} \
    chroot "$root" /work/bspline_viewer/scripts/build_package.sh /work/out ${version:+"$version"} \
    </dev/null >/dev/null
  package=$(cd "$root/work/out" && ls bspline-viewer_*.deb)
  mv "$root/work/out/$package" "$out/"
  echo "$out/$package"
  exit 0
fi
./scripts/deps.sh package

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
src="$work/bspline-viewer"
git archive --prefix=bspline-viewer/ HEAD | tar -x -C "$work"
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
(cd "$src" && quietly dpkg-buildpackage -us -uc -b) || exit 1
package=$(cd "$work" && ls bspline-viewer_*.deb)
mv "$work/$package" "$out/"
echo "$out/$package"
