#!/usr/bin/env bash
# A release is the same bytes however it is built: reprotest makes a release of the commit
# twice (scripts/release.sh, in a clone), the second varied in all that reprotest varies here:
# build path, time (faketime), umask, locale, time zone, home, file order (disorderfs, where
# /dev/fuse may be opened), host and domain names (where a user namespace may be made), kernel
# version, CPUs, address layout, environment and PATH; not the user, which needs a second
# account on the machine. On a difference it fails, with diffoscope's report.
# Each build also writes down what it saw, and the check fails unless the second saw each
# variation that can be seen from inside: one that did not happen proves nothing.
# It makes every artefact but the arm64 package, whose emulated build would cost several
# minutes twice; that package is built from the same scripts, in a root at the same path.
# Then it checks the first build's release: each artefact names the version, inside too
# (tests/checks/check_release.sh).
# Prints the time of each stage.
# Usage: .ci/test_release.sh [CHECKOUT]   (by default this one; its commit, not its edits)
# Run by CI (.ci/run), and by contributors changing how anything is built or packed.
set -euo pipefail
checkout=$(cd "${1:-$(dirname "$0")/..}" && pwd)
cd "$(dirname "$0")/.."
. .ci/stage_timer.sh

stage_of=reproducible
artefacts=source,amd64,windows,web
# What reprotest varies in the second build; user_group needs a second account.
variations=+all,-user_group
# Host and domain names are varied in a namespace that reprotest makes as a user namespace's
# root, which the kernel refuses inside a chroot (a fresh root of .ci/fresh_machine.sh, say).
if ! unshare -r --uts true 2>/dev/null; then
  variations+=,-domain_host
  echo "note: host and domain names not varied: no user namespace may be made here (a chroot?)"
fi
# What each build writes down, as NAME=VALUE lines; each must differ between the two.
# shellcheck disable=SC2016 # expanded by each build's shell
seen_in_builds='echo "days=$(($(date +%s) / 86400))"
echo "folder=$PWD"
echo "umask=$(umask)"
echo "locale=LC_ALL=${LC_ALL:-} LANG=${LANG:-}"
echo "time_zone=${TZ:-}"
echo "home=$HOME"
echo "file_system=$(stat -f -c %T .)"'
# The file order is shuffled by disorderfs, a FUSE file system, which needs /dev/fuse opened:
# a machine without udev leaves it to root alone.
if ! { [ -r /dev/fuse ] && [ -w /dev/fuse ]; }; then
  variations+=,-fileordering
  seen_in_builds=$(grep -v '^echo "file_system=' <<<"$seen_in_builds")
  echo "note: file order not varied: /dev/fuse may not be opened here"
fi

stage "packages"
./scripts/deps.sh reproducible
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
git clone -q "$checkout" "$work/source"
mkdir "$work/seen"

stage "two releases by reprotest, the second varied"
# faketime's clock for timeouts (monotonic) stays the real one: builds that wait on it, as
# Wine's server does, would hang otherwise.
export FAKETIME_DONT_FAKE_MONOTONIC=1
# The builds run one after the other: each writes down what it saw as the next number.
build="scripts/release.sh --only $artefacts release >>'$work/builds.log' 2>&1
{
$seen_in_builds
} >'$work/seen/'\$(ls '$work/seen' | wc -l)"
status=0
# The control build on half the CPUs, so that the second may have more.
reprotest --verbosity 1 --variations="$variations" --min-cpus=$(($(nproc) / 2 > 0 ? $(nproc) / 2 : 1)) \
  --store-dir "$work/store" -c "$build" "$work/source" 'release/*' >"$work/reprotest.log" 2>&1 ||
  status=$?
grep -E '^(INFO:reprotest:build "|INFO:reprotest.build:|WARNING:)' "$work/reprotest.log" || true
sed -n '/^== release .*: in /,/^[0-9a-f]\{64\} /p' "$work/builds.log" | grep -v '^[0-9a-f]\{64\} ' || true

stage "comparison"
if [ "$status" -ne 0 ]; then
  if [ -s "$work/store/experiment-1.diffoscope.out" ]; then
    echo "FAIL: the two releases differ; diffoscope's report:"
    head -n 400 "$work/store/experiment-1.diffoscope.out"
  else
    echo "FAIL: reprotest failed ($status):"
    tail -n 60 "$work/reprotest.log"
    echo "-- the builds' output:"
    tail -n 200 "$work/builds.log" 2>/dev/null || true
  fi
  exit 1
fi
echo "ok:   the two releases are the same, byte for byte:"
sed 's|  \./release/|  |' "$work/store/SHA256SUMS"

stage "the release's version in each artefact"
version=$(sed -n 's/^== release \(.*\) of [0-9a-f]*, into .*/\1/p' "$work/builds.log" | head -n 1)
[ -n "$version" ] || {
  echo "FAIL: the builds did not say which version they made"
  exit 1
}
tests/checks/check_release.sh "$work/store/control/source-root/release" "$version"

stage "the variations, as each build saw them"
records=("$work/seen"/0 "$work/seen"/1)
[ "$(ls "$work/seen")" = "$(printf '0\n1')" ] ||
  {
    echo "FAIL: the builds wrote down what they saw as $(ls "$work/seen"), not as 0 and 1"
    exit 1
  }
not_varied=()
while read -r name; do
  first=$(sed -n "s/^$name=//p" "${records[0]}")
  second=$(sed -n "s/^$name=//p" "${records[1]}")
  printf '%-12s %-44s %s\n' "$name" "$first" "$second"
  [ -n "$first" ] && [ "$first" != "$second" ] || not_varied+=("$name")
done < <(sed -n 's/^echo "\([a-z_]*\)=.*/\1/p' <<<"$seen_in_builds")
[ ${#not_varied[@]} -eq 0 ] ||
  {
    echo "FAIL: the second build was not varied in: ${not_varied[*]}"
    exit 1
  }
echo "ok:   the second build was varied in each"
stage ""
