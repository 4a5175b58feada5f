#!/usr/bin/env bash
# Checks that every artefact of a release carries its version, in its name and inside it: the
# sources' folder, the Debian packages' Version field and manual page, the ZIPs' folders and
# the site's page; that nothing else is in the folder; and that SHA256SUMS holds them all.
# Usage: check_release.sh FOLDER VERSION
# Run by CI on the release it makes (.ci/test_release.sh), and by the forge's release job.
set -euo pipefail
folder="${1:?usage: $0 FOLDER VERSION}"
version="${2:?usage: $0 FOLDER VERSION}"
. "$(dirname "$0")/../support/report_checks.sh"
cd "$folder"

# entries_under ARCHIVE_LISTING FOLDER: every entry of the listing lies in FOLDER/, the name
# taken as it is (a version's dots and plus are no pattern); prints those that do not.
# shellcheck disable=SC2317 # called through check
entries_under() { awk -v top="$2/" 'index($0, top) != 1 { print; stray = 1 } END { exit stray }' <<<"$1"; }

shopt -s nullglob
artefacts=(*)
[ ${#artefacts[@]} -gt 1 ] || {
  echo "FAIL: $folder holds no artefact" >&2
  exit 1
}
for file in "${artefacts[@]}"; do
  case "$file" in
    SHA256SUMS)
      check "SHA256SUMS holds every other file, and their sums are right" \
        test "$(sha256sum -c --quiet SHA256SUMS && cut -d' ' -f3- SHA256SUMS | sort)" = \
        "$(printf '%s\n' "${artefacts[@]}" | grep -vx SHA256SUMS | sort)"
      ;;
    "bspline-viewer-$version.tar.gz")
      check "$file: the sources in bspline-viewer-$version/" \
        entries_under "$(tar -tzf "$file")" "bspline-viewer-$version"
      ;;
    "bspline-viewer_${version}_amd64.deb" | "bspline-viewer_${version}_arm64.deb")
      check "$file: Version $version" test "$(dpkg-deb --field "$file" Version)" = "$version"
      check "$file: its manual page names $version" grep -q "\"bspline_viewer $version\"" \
        <(dpkg-deb --fsys-tarfile "$file" | tar -xO ./usr/share/man/man1/bspline_viewer.1.gz |
          gzip -dc)
      ;;
    "bspline-viewer-$version-win64.zip")
      check "$file: the program in bspline-viewer-$version-win64/" \
        entries_under "$(unzip -Z1 "$file")" "bspline-viewer-$version-win64"
      ;;
    "bspline-viewer-$version-web.zip")
      check "$file: the site in bspline-viewer-$version-web/" \
        entries_under "$(unzip -Z1 "$file")" "bspline-viewer-$version-web"
      check "$file: its page names $version" grep -q ">bspline_viewer $version<" \
        <(unzip -p "$file" "bspline-viewer-$version-web/index.html")
      ;;
    *)
      check "$file is an artefact of release $version" false
      ;;
  esac
done
exit "$(checks_failed)"
