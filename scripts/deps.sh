#!/usr/bin/env bash
# Installs the Debian packages a task needs, only those missing. Usage: deps.sh run|test
#   run:  what building and starting the viewer needs
#   test: that, plus the test, benchmark and headless-display tools
set -euo pipefail

run_packages=(g++ cmake make libgl-dev libglu1-mesa-dev freeglut3-dev libgl1-mesa-dri)
test_packages=(libgtest-dev libbenchmark-dev libglm-dev libx11-dev libxtst-dev libxdamage-dev
  xvfb x11-utils imagemagick python3 clang-format clang-tidy cppcheck
  desktop-file-utils dpkg-dev)

case "${1:-}" in
  run) wanted=("${run_packages[@]}") ;;
  test) wanted=("${run_packages[@]}" "${test_packages[@]}") ;;
  *) echo "usage: $0 run|test" >&2; exit 2 ;;
esac

missing=()
for package in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
