#!/usr/bin/env bash
# The Debian package as Debian checks one: built by scripts/build_package.sh (dpkg-buildpackage
# on debian/), lintian down to its pedantic tags, then autopkgtest: debian/tests run against the
# package installed in a minimal Debian of this machine's release, made for this run and
# removed after it, by autopkgtest's chroot server. No container engine nor virtual machine
# is needed, and nothing is installed on this machine; its unshare server would need this
# machine's /etc/subuid to map root, which CI leaves as it is.
# For another architecture (arm64), the package is built in an emulated root of it and the
# tests run in another, under qemu's user emulation: only what each needs is installed there.
# Usage (as root): test_package.sh [ARCH]   (this machine's architecture by default)
# Run by CI (.ci/run, and .ci/test_arm64.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
. .ci/stage_timer.sh
. .ci/test_count.sh
. scripts/debian_root.sh
own_mount_namespace "$PWD/.ci/test_package.sh" "$@"
host=$(dpkg --print-architecture)
arch="${1:-$host}"
stage_of="package ($arch)"
./scripts/deps.sh package-check

work=$(mktemp -d)
trap 'remove_root "$work/testbed"; rm -rf "$work"' EXIT
stage build
# build_package.sh builds natively when ARCH is this machine's.
package=$(./scripts/build_package.sh --arch "$arch" "$work" | tail -n 1)
echo "$package"
dpkg-deb --field "$package" Package Version Architecture Depends Recommends

stage lintian
# Any tag fails, down to the pedantic ones; only those the package overrides (with its reason)
# pass. Lintian frowns on running as root, as CI does, and says so on stderr. Its scratch files
# go into the run's folder, which it would otherwise leave in /tmp.
TMPDIR="$work" lintian --pedantic -I --fail-on error,warning,info,pedantic "$package" 2> >(
  grep -v 'running with root privileges' >&2
)
echo "no tags"

stage "autopkgtest testbed"
if [ "$arch" != "$host" ]; then
  ./scripts/deps.sh arm64
  enable_emulation "$arch"
fi
make_debian_root "$(. /etc/os-release && echo "$VERSION_CODENAME")" "$arch" "$work/testbed" \
  --dpkgopt=force-unsafe-io >/dev/null
# man-db would index every manual page the tests' packages bring, slowly under emulation.
echo "man-db man-db/auto-update boolean false" | chroot "$work/testbed" debconf-set-selections
git archive --prefix=source/ HEAD | tar -x -C "$work"

stage autopkgtest
# Its log goes to a file, and only its verdicts and the tests' own output are shown; a failure
# shows the whole log.
status=0
autopkgtest --apt-upgrade --output-dir "$work/autopkgtest" "$package" "$work/source/" -- \
  chroot "$work/testbed" >"$work/autopkgtest.log" 2>&1 || status=$?
cat "$work/autopkgtest/installed-viewer-stdout" "$work/autopkgtest/installed-viewer-stderr" 2>/dev/null || true
cat "$work/autopkgtest/summary"
# 0: every test passed; 2: one skipped, which is no pass either; anything else a failure.
if [ "$status" -ne 0 ]; then
  cat "$work/autopkgtest.log"
  echo "FAIL: autopkgtest exited with $status" >&2
  exit 1
fi
# A test that passes with every one of its cases skipped, or none found, has proven nothing.
some_tests_passed "$work/autopkgtest/installed-viewer-stdout" >&2 ||
  {
    echo "FAIL: the installed viewer's tests, above" >&2
    exit 1
  }
stage ""
