#!/bin/sh
# Stands in for bspline_viewer in the end-to-end tests: runs the Windows build named by
# $BSPLINE_WINDOWS_VIEWER under Wine (.ci/test_windows.sh sets both up).
# Run by the end-to-end tests under .ci/test_windows.sh.
exec wine "${BSPLINE_WINDOWS_VIEWER:?the Windows bspline_viewer.exe to run}" "$@"
