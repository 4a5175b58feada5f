#!/usr/bin/env bash
# Installs the Debian packages a task needs, only those missing.
# Usage: deps.sh run|test   (deps.sh --list run|test prints them instead)
#   run:  what building and starting the viewer needs
#   test: that, plus the test, benchmark, packaging and headless-display tools
set -euo pipefail
. "$(dirname "$0")/lib.sh"

run_packages=(g++ cmake make libgl-dev libglu1-mesa-dev freeglut3-dev libgl1-mesa-dri)
test_packages=(clang libgtest-dev libbenchmark-dev libglm-dev libx11-dev libxtst-dev
  libxdamage-dev xvfb x11-utils imagemagick python3 clang-format clang-tidy cppcheck
  desktop-file-utils dpkg-dev file cmake-format lintian groff-base xdotool)

action=install_packages
if [ "${1:-}" = --list ]; then
  action="printf %s\n"
  shift
fi
case "${1:-}" in
  run) $action "${run_packages[@]}" ;;
  test) $action "${run_packages[@]}" "${test_packages[@]}" ;;
  *)
    echo "usage: $0 [--list] run|test" >&2
    exit 2
    ;;
esac
