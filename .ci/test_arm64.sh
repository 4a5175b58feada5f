#!/usr/bin/env bash
# The viewer's Debian package for arm64 (Raspberry Pi OS 64-bit and the like), proven on this
# machine under emulation (qemu-user-static), as the amd64 one is: built by dpkg-buildpackage in
# a minimal Debian arm64 root, checked by lintian, and its autopkgtest (the installed viewer's
# window, keys and frames under Xvfb, on Mesa's llvmpipe) run in another; each root made
# afresh and removed at the end. An arm64 machine runs it all natively.
# Usage (as root): test_arm64.sh
# Run by CI (.ci/run), and by contributors changing the build or debian/.
set -euo pipefail
exec "$(dirname "$0")/test_package.sh" arm64
