#!/usr/bin/env bash
# A release is the same bytes however it is built: clones the commit twice, into folders of
# different names and depths, and makes a release in each (scripts/release.sh): the first as
# CI runs, the second 400 days later by faketime, with umask 077, another locale and time zone,
# and, where FUSE lets disorderfs mount, every folder listed in reverse order. Compares the two
# SHA256SUMS; on a difference, shows diffoscope's report of each file that differs, and fails.
# It makes every artefact but the arm64 package, whose emulated build would cost several
# minutes twice; that package is built from the same scripts, in a root at the same path.
# Prints the time of each stage.
# Run by CI (.ci/run), and by contributors changing how anything is built or packed.
set -euo pipefail
cd "$(dirname "$0")/.."
. .ci/stage.sh

stage_of=reproducible
artefacts=source,amd64,windows,web
stage "packages"
./scripts/deps.sh reproducible
work=$(mktemp -d)
mounted=""
# shellcheck disable=SC2317 # called from the trap
cleanup() {
  [ -z "$mounted" ] || fusermount3 -u "$mounted"
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/first" "$work/second/one/level/deeper"
first="$work/first/bspline_viewer"
second="$work/second/one/level/deeper/bspline-viewer-checkout"
git clone -q "$PWD" "$first"
git clone -q "$PWD" "$second"

stage "the first release"
"$first/scripts/release.sh" --only "$artefacts" "$work/first/release" >"$work/first.log" 2>&1 ||
  { cat "$work/first.log"; exit 1; }

stage "the second release: later, another folder, umask, locale and time zone"
order="as the file system lists them"
mkdir "$second.reversed"
if disorderfs --reverse-dirents=yes --multi-user=yes "$second" "$second.reversed" >/dev/null 2>&1
then
  mounted="$second.reversed" order="every folder listed in reverse (disorderfs)"
  built_in="$mounted"
else
  built_in="$second"
fi
echo "files: $order"
(
  umask 077
  FAKETIME_DONT_FAKE_MONOTONIC=1 LANG=fr_FR.UTF-8 LC_ALL=fr_FR.UTF-8 TZ=Pacific/Kiritimati \
    faketime -f +400d "$built_in/scripts/release.sh" --only "$artefacts" "$work/second/release"
) >"$work/second.log" 2>&1 || { cat "$work/second.log"; exit 1; }

stage "comparison"
for run in first second; do
  sed -n '/^== release .*: in /,$p' "$work/$run.log"
done
if cmp -s "$work/first/release/SHA256SUMS" "$work/second/release/SHA256SUMS"; then
  echo "ok:   the two releases are the same, byte for byte"
  stage ""
  exit 0
fi
echo "FAIL: the two releases differ:"
diff "$work/first/release/SHA256SUMS" "$work/second/release/SHA256SUMS" || true
for file in "$work/first/release"/*; do
  name=$(basename "$file")
  [ "$name" = SHA256SUMS ] && continue
  cmp -s "$file" "$work/second/release/$name" && continue
  echo "== diffoscope $name"
  diffoscope --no-progress --text - "$file" "$work/second/release/$name" |
    head -n 200 || true
done
exit 1
