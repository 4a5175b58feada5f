#!/usr/bin/env bash
# The viewer on Debian for arm64 (Raspberry Pi OS 64-bit and the like), proven on this machine
# under emulation (qemu-user-static): makes a minimal Debian arm64 root under the build tree;
# in it, installs the packages with the project's own deps.sh, runs the release workflow (the
# build and every test, the window tests on Mesa's llvmpipe under a private Xvfb, as on x86),
# then builds the Debian package and checks it as .ci/package_check.sh does. Prints the time of
# each stage. The root is made afresh on every run and removed at the end, whatever happened.
# An arm64 machine runs it all natively.
# With --package-into, it makes the package of a release (scripts/release.sh) in place of the
# tests: built with VERSION, at the time SOURCE_DATE_EPOCH, into FOLDER.
# Usage (as root): test_arm64.sh [--package-into FOLDER VERSION] [SUITE]   (a Debian release;
#                  by default this machine's own)
# Run by CI (.ci/run), and by contributors changing the build or deps.sh's package lists.
set -euo pipefail
# The whole script is read before any of it runs (main below), so that editing it during a
# run cannot change what the run does.
main() {
  cd "$(dirname "$0")/.."
  . .ci/stage_timer.sh
  . .ci/debian_root.sh
  . .ci/test_count.sh
  stage_of=arm64
  [ "$(id -u)" -eq 0 ] || { echo "$0: run it as root (it mounts and chroots)" >&2; exit 1; }
  own_mount_namespace "$PWD/.ci/test_arm64.sh" "$@"
  package_into="" configure=()
  if [ "${1:-}" = --package-into ]; then
    package_into="$(cd "$2" && pwd)" configure=(-DBSPLINE_VERSION="$3")
    shift 3
  fi
  suite="${1:-$(. /etc/os-release && echo "$VERSION_CODENAME")}"

  stage "emulation on this machine"
  ./scripts/deps.sh arm64
  enable_emulation

  tree="$PWD/build-arm64"
  root="$tree/root"
  trap 'remove_root "$tree"' EXIT
  remove_root "$tree" # left by a run that was killed
  mkdir -p "$tree"

  stage "minimal $suite arm64 root"
  # Nothing in the root needs to outlive the run, so dpkg need not wait for the disk.
  make_debian_root "$suite" arm64 "$root" --dpkgopt=force-unsafe-io
  # The checkout as it is now, edits included, without its build trees.
  mkdir -p "$root/work/bspline_viewer"
  git ls-files -z --cached --others --exclude-standard |
    tar --null --ignore-failed-read -T - -c | tar -x -C "$root/work/bspline_viewer"
  # The emulated root proves arm64 only if it is one.
  [ "$(inside dpkg --print-architecture)" = arm64 ] ||
    { echo "FAIL: the root is $(inside dpkg --print-architecture), not arm64" >&2; exit 1; }

  stage "packages (deps.sh test)"
  # man-db would index every manual page that the packages bring, slowly under emulation; the
  # manual page checks read their page directly.
  echo "man-db man-db/auto-update boolean false" | chroot "$root" debconf-set-selections
  inside ./scripts/deps.sh test

  # The release workflow's steps, one at a time so that each is timed: configure, build, test.
  stage "build (release preset)"
  if ! { inside cmake --preset release "${configure[@]}" && inside cmake --build --preset release; } \
    >"$tree/build.log" 2>&1; then
    tail -n 40 "$tree/build.log"
    exit 1
  fi

  local binary
  binary=$(inside file -b build/viewer/bspline_viewer)
  echo "build/viewer/bspline_viewer: $binary"
  [[ "$binary" == *"ARM aarch64"* ]] ||
    { echo "FAIL: the viewer is built for another machine" >&2; exit 1; }

  if [ -n "$package_into" ]; then
    stage "Debian package ($(inside dpkg --print-architecture)) of the release"
    inside cpack --preset deb >/dev/null
    mv "$root"/work/bspline_viewer/build/bspline-viewer_*.deb "$package_into/"
    stage ""
    return 0
  fi

  stage "tests (release preset)"
  # All but the real-lock test: under qemu's user emulation apt waits for a lock without
  # saying whom for, which that test requires of it; natively (scripts/test.sh) it runs. Nor
  # the release check's: two reprotest builds in FUSE, faketime and a changed personality
  # test the shell of CI's own check, which is the same on every machine, not this build.
  inside ./scripts/with_display.sh ctest --preset release \
    -E '^(setup_scripts:real_lock|ci_scripts:release_check_.*)$' |
    tee "$tree/ctest.log"
  # Tests listed but not run, or none found, would count nought: at least one must have run.
  some_tests_passed "$tree/ctest.log" >&2 || { echo "FAIL: the tests under emulation, above" >&2; exit 1; }

  stage "Debian package ($(inside dpkg --print-architecture))"
  inside .ci/package_check.sh
  stage ""
}

# enable_emulation: lets the kernel run arm64 programs through qemu. Installing
# qemu-user-static registers it with the kernel's binfmt_misc; where that was not mounted
# then (in a container, say), it is mounted and the registration made now. Debian 12 keeps
# the format in update-binfmts' database; Debian 13 only in binfmt.d, for systemd-binfmt,
# which a chroot or container does not run, so its line goes to the kernel as it stands.
# An arm64 machine needs none.
enable_emulation() {
  [ "$(dpkg --print-architecture)" = arm64 ] && return 0
  [ -e /proc/sys/fs/binfmt_misc/qemu-aarch64 ] && return 0
  mountpoint -q /proc/sys/fs/binfmt_misc ||
    mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc
  if [ -e /var/lib/binfmts/qemu-aarch64 ]; then
    update-binfmts --enable qemu-aarch64
  else
    grep -v '^#' /usr/lib/binfmt.d/qemu-aarch64.conf >/proc/sys/fs/binfmt_misc/register
  fi
}

# inside COMMAND...: runs COMMAND in the root's checkout as root, with a bare environment but
# for CI, a release's time and the build and test job counts, and no standard input.
inside() {
  env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
    LANG=C.UTF-8 CI="${CI:-}" ${SOURCE_DATE_EPOCH:+"SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH"} \
    CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" \
    CTEST_PARALLEL_LEVEL="${CTEST_PARALLEL_LEVEL:-$(nproc)}" \
    chroot "$root" bash -c 'cd /work/bspline_viewer && "$@"' inside "$@" </dev/null
}

# On one line, so that bash has read it all before main runs.
main "$@"; exit
