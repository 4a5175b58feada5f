#!/usr/bin/env bash
# Tests of tests/checks/check_release.sh: a small release folder made here (sources, a Debian
# package, a site ZIP, SHA256SUMS) passes, and each artefact that names another version, in
# its name or inside, sources whose folder only begins with the right name, and a sum that is
# wrong or missing, fail it, saying which.
# Usage: release_check_test.sh CASE   (ctest runs each case as a test of its own)
set -uo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
. "$(dirname "$0")/support/shell_test_harness.sh"
version=1.2.3+g0123abcd

# release_of VERSION FOLDER: the artefacts of a release of VERSION, made into FOLDER, with
# SHA256SUMS over them.
# shellcheck disable=SC2317 # called by the cases, which run_case runs by name
release_of() {
  # shellcheck disable=SC2154 # run_case (shell_test_harness.sh) sets scratch
  local made="$scratch/made-$1"
  mkdir -p "$made/src/bspline-viewer-$1" "$made/deb/DEBIAN" "$made/deb/usr/share/man/man1" \
    "$made/site/bspline-viewer-$1-web" "$2"
  echo code >"$made/src/bspline-viewer-$1/main.cpp"
  tar -czf "$2/bspline-viewer-$1.tar.gz" -C "$made/src" "bspline-viewer-$1"
  printf '%s\n' "Package: bspline-viewer" "Version: $1" "Architecture: amd64" \
    "Maintainer: nobody <nobody@localhost>" "Description: a test" >"$made/deb/DEBIAN/control"
  echo ".TH BSPLINE_VIEWER 1 2026-01-01 \"bspline_viewer $1\" \"User Commands\"" |
    gzip -n >"$made/deb/usr/share/man/man1/bspline_viewer.1.gz"
  dpkg-deb --root-owner-group -b "$made/deb" "$2/bspline-viewer_${1}_amd64.deb" >/dev/null
  echo "<span id=\"version\">bspline_viewer $1</span>" \
    >"$made/site/bspline-viewer-$1-web/index.html"
  (cd "$made/site" && zip -q -X -r "$2/bspline-viewer-$1-web.zip" .)
  (cd "$2" && sha256sum -- * >SHA256SUMS)
}

# check_release_of FOLDER: runs the check on FOLDER for $version; its output in $out.
# shellcheck disable=SC2317 # called by the cases, which run_case runs by name
check_release_of() {
  out="$scratch/out"
  "$repo/tests/checks/check_release.sh" "$1" "$version" >"$out" 2>&1
}

# shellcheck disable=SC2317 # run by name, by run_case
case_a_release_that_agrees_passes() {
  release_of "$version" "$scratch/release"
  check_release_of "$scratch/release"
  expect_status 0 $? "the check on a release whose artefacts all name $version"
  expect_in "$out" "ok:   bspline-viewer_${version}_amd64.deb: its manual page names $version"
}

# shellcheck disable=SC2317 # run by name, by run_case
case_an_artefact_that_disagrees_fails() {
  local fault wanted
  while IFS='|' read -r fault wanted; do
    rm -rf "$scratch/release" "$scratch"/made-*
    release_of "$version" "$scratch/release"
    release_of 1.2.3 "$scratch/other"
    (
      cd "$scratch/release" || exit 1
      case "$fault" in
        sources) mv ../other/bspline-viewer-1.2.3.tar.gz "bspline-viewer-$version.tar.gz" ;;
        package) mv ../other/bspline-viewer_1.2.3_amd64.deb "bspline-viewer_${version}_amd64.deb" ;;
        site) mv ../other/bspline-viewer-1.2.3-web.zip "bspline-viewer-$version-web.zip" ;;
        name) mv ../other/bspline-viewer_1.2.3_amd64.deb . ;;
        sum) echo changed >>"bspline-viewer-$version.tar.gz" ;;
        folder)
          mv "../made-$version/src/bspline-viewer-$version" "../made-$version/src/bspline-viewer-$version.orig"
          tar -czf "bspline-viewer-$version.tar.gz" -C "../made-$version/src" "bspline-viewer-$version.orig"
          ;;
      esac
      [ "$fault" = sum ] ||
        { rm SHA256SUMS && sha256sum -- * >"$scratch/sums" && mv "$scratch/sums" SHA256SUMS; }
    )
    check_release_of "$scratch/release"
    expect_status 1 $? "the check with $fault naming another version"
    expect_in "$out" "FAIL: $wanted"
  done <<EOF
sources|bspline-viewer-$version.tar.gz: the sources in bspline-viewer-$version/
package|bspline-viewer_${version}_amd64.deb: Version $version
site|bspline-viewer-$version-web.zip: its page names $version
name|bspline-viewer_1.2.3_amd64.deb is an artefact of release $version
sum|SHA256SUMS holds every other file, and their sums are right
folder|bspline-viewer-$version.tar.gz: the sources in bspline-viewer-$version/
EOF
}

run_case "$@"
