#!/usr/bin/env bash
# Installs the Debian packages a task needs, only those missing.
# Usage: deps.sh run|test|web|arm64   (deps.sh --list TASK prints them instead)
#   run:  what building and starting the viewer needs
#   test: that, plus the test, benchmark, packaging and headless-display tools
#   web:  what building the web page needs (emscripten; python3-markdown for its docs page),
#         and testing it in headless Chromium (libegl1, which chromium does not pull in, lets
#         it draw WebGL on Mesa) and in Firefox
#   arm64: what running the arm64 build under emulation on another machine needs
#         (.ci/test_arm64.sh)
# The lists hold the same names on every architecture Debian builds them for (amd64, arm64).
# Run by the other scripts, and by anyone who wants the list (--list).
set -euo pipefail
. "$(dirname "$0")/lib.sh"

run_packages=(g++ cmake make libgl-dev libglu1-mesa-dev freeglut3-dev libgl1-mesa-dri)
test_packages=(clang libgtest-dev libbenchmark-dev libglm-dev libx11-dev libxtst-dev
  libxdamage-dev xvfb x11-utils imagemagick python3 clang-format clang-tidy cppcheck
  desktop-file-utils dpkg-dev file cmake-format lintian groff-base xdotool)
web_packages=(cmake make emscripten python3-markdown chromium chromium-driver python3-selenium
  libegl1 libgl1-mesa-dri imagemagick firefox-esr xvfb unzip)
arm64_packages=(mmdebstrap qemu-user-static binfmt-support)

action=install_packages
if [ "${1:-}" = --list ]; then
  action="printf %s\n"
  shift
fi
case "${1:-}" in
  run) $action "${run_packages[@]}" ;;
  test) $action "${run_packages[@]}" "${test_packages[@]}" ;;
  web) $action "${web_packages[@]}" ;;
  arm64) $action "${arm64_packages[@]}" ;;
  *)
    echo "usage: $0 [--list] run|test|web|arm64" >&2
    exit 2
    ;;
esac
