#!/usr/bin/env bash
# The Debian package as Debian checks one: built by scripts/build_package.sh (dpkg-buildpackage
# on debian/), lintian down to its pedantic tags, then autopkgtest: debian/tests run against the
# package installed in a minimal Debian of this machine's release, made for this run and
# removed after it, by autopkgtest's chroot server. No container engine nor virtual machine
# is needed, and nothing is installed on this machine; its unshare server would need this
# machine's /etc/subuid to map root, which CI leaves as it is.
# Usage: test_package.sh [ARCH]   (this machine's architecture by default; another runs under
#        emulation, where binfmt_misc serves it)
# Run by CI (.ci/run).
set -euo pipefail
cd "$(dirname "$0")/.."
. .ci/stage.sh
. .ci/debian_root.sh
own_mount_namespace "$PWD/.ci/test_package.sh" "$@"
stage_of=package
arch="${1:-$(dpkg --print-architecture)}"
./scripts/deps.sh package-check

work=$(mktemp -d)
trap 'remove_root "$work/testbed"; rm -rf "$work"' EXIT
stage build
package=$(./scripts/build_package.sh "$work" | tail -n 1)
echo "$package"
dpkg-deb --field "$package" Package Version Architecture Depends Recommends

stage lintian
# Any tag fails, down to the pedantic ones; only those the package overrides (with its reason)
# pass. Lintian frowns on running as root, as CI does, and says so on stderr. Its scratch files
# go into the run's folder, which it would otherwise leave in /tmp.
TMPDIR="$work" lintian --pedantic -I --fail-on error,warning,info,pedantic "$package" 2> >(
  grep -v 'running with root privileges' >&2)
echo "no tags"

stage autopkgtest
. /etc/os-release
make_debian_root "$VERSION_CODENAME" "$arch" "$work/testbed"
mkdir "$work/source"
git archive HEAD | tar -x -C "$work/source"
# Status 0: every test passed; 2: some skipped; anything else is a failure.
autopkgtest --apt-upgrade --output-dir "$work/autopkgtest" "$package" "$work/source/" -- \
  chroot "$work/testbed"
stage ""
