#!/usr/bin/env bash
# Installs the Debian packages a task needs, only those missing.
# Usage: deps.sh LIST   (deps.sh --list LIST prints them instead), LIST one of:
#   run:      what building and starting the viewer needs
#   test:     that, plus the test, benchmark, packaging and headless-display tools
#   web:      what building and serving the web page needs (emscripten, and esbuild to shorten
#             its script; python3 for the server, with python3-brotli, and python3-markdown for
#             its docs page)
#   web-test: that, plus testing it with pytest in headless Chromium (libegl1, which chromium
#             does not pull in, lets it draw WebGL on Mesa), in Firefox and in WebKitGTK, and
#             the web benchmark
#   axe:      npm, which installs axe-core for the web tests, where the machine has none of its
#             own (test_web.sh)
#   package:  building the Debian package (scripts/build_package.sh): debian/control's
#             Build-Depends, and build-essential, dpkg-dev, debhelper and git to run and feed
#             dpkg-buildpackage
#   package-check: checking it as Debian does (.ci/test_package.sh): lintian, and autopkgtest
#             in a minimal root that mmdebstrap makes
#   windows:  cross-building for Windows and running the result under Wine (after test, whose
#             dpkg-dev unpacks the source packages)
#   figures:  plotting the docs' figures (after test, whose tools capture the viewer's frames)
#   fresh:    .ci/fresh_machine.sh's own tools: a root file system, a clone, a display
#   arm64:    building and testing the arm64 package under emulation on another machine
#             (build_package.sh --arch arm64, .ci/test_arm64.sh; mmdebstrap needs arch-test,
#             only recommended, for a foreign architecture)
#   release:  scripts/release.sh's own tools (besides the lists of what it builds), and unzip,
#             which tests/checks/check_release.sh reads its ZIPs with
#   reproducible: building a release twice and comparing (.ci/test_release.sh)
#   workflow: validating the forge's workflow against its schema (npm, where no nodejs
#             of the machine's own brings it)
# Every tool a script calls comes from one of these lists (tests/checks/check_script_tools.py).
# The lists hold the same names on every architecture Debian builds them for (amd64, arm64).
# Run by the other scripts, and by anyone who wants the list (--list).
set -euo pipefail
. "$(dirname "$0")/lib.sh"

run_packages=(g++ cmake make libgl-dev libglu1-mesa-dev freeglut3-dev libgl1-mesa-dri)
test_packages=(clang libgtest-dev libbenchmark-dev libglm-dev libx11-dev libxtst-dev
  libxdamage-dev xvfb x11-utils imagemagick python3 python3-scipy clang-format clang-tidy cppcheck
  desktop-file-utils devscripts dpkg-dev file cmake-format lintian groff-base xdotool shellcheck
  shfmt flake8 mmdebstrap zip unzip)
web_packages=(cmake make python3 emscripten esbuild python3-markdown python3-brotli)
web_test_packages=(chromium chromium-driver python3-selenium python3-pytest python3-scipy libegl1
  libgl1-mesa-dri imagemagick firefox-esr webkit2gtk-driver xvfb xdotool unzip)
axe_packages=(npm)
package_packages=(build-essential debhelper dpkg-dev git)
package_check_packages=(lintian autopkgtest mmdebstrap git)
windows_packages=(g++-mingw-w64-x86-64-posix wine wine64 unzip)
figures_packages=(gnuplot-nox fonts-dejavu-core webp)
fresh_packages=(mmdebstrap git xvfb xdotool)
arm64_packages=(mmdebstrap arch-test qemu-user-static binfmt-support git)
release_packages=(git strip-nondeterminism unzip dpkg-dev)
reproducible_packages=(git reprotest faketime disorderfs fuse3 diffoscope-minimal)
workflow_packages=(nodejs npm)

action=install_packages
if [ "${1:-}" = --list ]; then
  action="printf %s\n"
  shift
fi
case "${1:-}" in
  run) $action "${run_packages[@]}" ;;
  test) $action "${run_packages[@]}" "${test_packages[@]}" ;;
  web) $action "${web_packages[@]}" ;;
  web-test) $action "${web_packages[@]}" "${web_test_packages[@]}" ;;
  axe) $action "${axe_packages[@]}" ;;
  package) $action "${run_packages[@]}" "${package_packages[@]}" ;;
  package-check) $action "${package_check_packages[@]}" ;;
  windows) $action "${windows_packages[@]}" ;;
  figures) $action "${figures_packages[@]}" ;;
  fresh) $action "${fresh_packages[@]}" ;;
  arm64) $action "${arm64_packages[@]}" ;;
  release) $action "${release_packages[@]}" ;;
  reproducible) $action "${reproducible_packages[@]}" ;;
  workflow) $action "${workflow_packages[@]}" ;;
  *)
    echo "usage: $0 [--list] run|test|web|web-test|axe|package|package-check|windows|figures|fresh|arm64|release" \
      "|reproducible|workflow" >&2
    exit 2
    ;;
esac
