#!/usr/bin/env bash
# Cross-builds the viewer for 64-bit Windows with MinGW-w64: first freeglut and GoogleTest from
# Debian's own source packages (once, into build-windows-deps/), then the windows preset
# (build-windows/), with CMAKE_OPTIONs and only TARGETs if given.
# Usage: scripts/build_windows.sh [CMAKE_OPTION...] [-- TARGET...]
# Run by .ci/test_windows.sh, which tests what it builds, and scripts/release.sh, which packs it.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib.sh
. scripts/apt_sources.sh

./scripts/deps.sh test
./scripts/deps.sh windows

deps="$PWD/build-windows-deps"
prefix="$deps/prefix" # what the windows preset finds freeglut and GoogleTest in
toolchain="$PWD/cmake/mingw-w64-x86_64.cmake"
if [ ! -f "$deps/built" ]; then
  echo "-- freeglut and GoogleTest from Debian's sources"
  rm -rf "$deps" && mkdir -p "$deps/src"
  # apt-get source needs deb-src entries: an apt of our own in the build tree, for the mirror
  # the machine already uses, so that the machine's apt sources stay as they are.
  source_apt "$deps/apt"
  # shellcheck disable=SC2154 # source_apt (apt_sources.sh) sets source_apt_options
  apt_source() { apt-get "${source_apt_options[@]}" "$@"; }
  apt_source update -qq
  for source in freeglut googletest; do
    # Where a mirror lacks a release's .dsc, its upstream tarball serves (apt checks either
    # against the signed index): Debian's own patches to these two touch only their packaging.
    if ! (cd "$deps/src" && apt_source source -qq "$source" >/dev/null 2>&1); then
      echo "apt-get source $source failed; building its upstream tarball instead"
      (cd "$deps/src" && quietly apt_source source -qq --tar-only "$source" &&
        tar -xf "$(find . -maxdepth 1 -name "${source}_*.orig.tar.*" | head -n 1)")
    fi
    dir=$(find "$deps/src" -maxdepth 1 -type d -name "$source-*" | head -n 1)
    # Their own code, not this project's: their warnings are theirs; -s strips the DLL, which
    # carries neither the build folder nor a link time, so that a release's bytes are the same
    # wherever and whenever it is built.
    cmake --no-warn-unused-cli -S "$dir" -B "$deps/build-$source" \
      -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_C_FLAGS="-w -ffile-prefix-map=$deps/=" \
      -DCMAKE_CXX_FLAGS="-w -ffile-prefix-map=$deps/=" \
      -DCMAKE_SHARED_LINKER_FLAGS="-s -Wl,--no-insert-timestamp" -DFREEGLUT_BUILD_DEMOS=OFF \
      -DFREEGLUT_BUILD_STATIC_LIBS=OFF -DBUILD_GMOCK=OFF >/dev/null
    cmake --build "$deps/build-$source" -j "$(nproc)" >/dev/null
    cmake --install "$deps/build-$source" >/dev/null
  done
  touch "$deps/built"
fi

echo "-- the viewer for Windows (windows preset)"
build_preset windows "$@" >/dev/null
