#!/usr/bin/env bash
# The Windows build, proven on this machine: cross-builds freeglut and GoogleTest from Debian's
# own source packages and then the project with MinGW-w64 (scripts/build_windows.sh), and runs
# under Wine, on a private Xvfb when there is no display, the curve-model tests and the
# end-to-end tests against the real bspline_viewer.exe; then packs the Windows ZIP. Prints the
# time of each stage. With CI set, compiler warnings are errors. Run after scripts/test.sh,
# whose release build drives the window.
# Run by CI (.ci/run), and by contributors working on the Windows build.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib.sh
. .ci/stage_timer.sh

stage_of=windows

stage "freeglut, GoogleTest and the viewer for Windows"
./scripts/build_windows.sh
build_preset release -- viewer_e2e_test >/dev/null

stage "tests under Wine"
# A prefix of its own in the build tree; no debug chatter; no installer prompts for .NET or a
# browser engine; a crash exits instead of waiting in the debugger.
export WINEPREFIX="$PWD/build-windows/wine-prefix" WINEARCH=win64 WINEDEBUG=-all
mkdir -p "$WINEPREFIX" # wineserver will not start without it
export WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"
export WINEPATH="$PWD/build-windows-deps/prefix/bin" # libfreeglut.dll
export BSPLINE_VIEWER_UNDER_WINE=1
export BSPLINE_WINDOWS_VIEWER="$PWD/build-windows/viewer/bspline_viewer.exe"
# wineserver keeps its socket in /tmp/wine-XXXXXX/server-DEV-INODE, DEV and INODE those of the
# prefix, and leaves it there. It would follow TMPDIR, but Debian 13's Wine 10 aborts
# ("free(): invalid pointer") whenever TMPDIR is set, so Wine runs without it, and the folder
# that holds our prefix's server is removed once the server has gone.
read -r prefix_device prefix_inode < <(stat -c '%d %i' "$WINEPREFIX")
wine_server=$(printf 'server-%x-%x' "$prefix_device" "$prefix_inode")
remove_wine_server_folder() {
  local folder
  for folder in /tmp/wine-*; do
    [ ! -d "$folder/$wine_server" ] || rm -rf "$folder"
  done
}
trap remove_wine_server_folder EXIT
# shellcheck disable=SC2016 # a script for the bash on the display
env -u TMPDIR ./scripts/with_display.sh bash -c '
  set -euo pipefail
  . scripts/lib.sh
  # Wine'\''s background services keep the output of the wine process that starts them: start
  # them first, talking to nothing, so that ctest is not left waiting on them.
  wineserver -k >/dev/null 2>&1 || true # one left over from an earlier run
  quietly wineserver -p || { echo "wineserver would not start" >&2; exit 1; }
  quietly wineboot -i || { echo "wineboot could not set up $WINEPREFIX" >&2; exit 1; }
  trap "wineserver -k; wineserver -w" EXIT
  echo "-- the curve model, built for Windows"
  ctest --preset windows -j "$(nproc)"
  echo "-- the real bspline_viewer.exe, end to end"
  BSPLINE_VIEWER="$PWD/tests/launchers/wine_bspline_viewer.sh" \
    ctest --preset release -R "^RunningViewer\."
'

stage "ZIP"
rm -f build-windows/bspline-viewer-*.zip
cpack --preset windows-zip >/dev/null
zip=$(ls build-windows/bspline-viewer-*-win64.zip)
# Nothing but freeglut may come as a DLL of its own: the C and C++ runtimes are linked in.
windows_dlls='kernel32|user32|gdi32|advapi32|msvcrt|opengl32|glu32|winmm'
own_dlls=$(x86_64-w64-mingw32-objdump -p build-windows/viewer/bspline_viewer.exe |
  sed -n 's/.*DLL Name: //p' | grep -viE "^($windows_dlls)\.dll" || true)
[ "$own_dlls" = "libfreeglut.dll" ] || {
  echo "FAIL: the program needs $own_dlls" >&2
  exit 1
}
zip_holds "$zip" bin/bspline_viewer.exe bin/libfreeglut.dll README.md LICENSE
stage ""
