#!/usr/bin/env bash
# Tests of CI's own code: the apt sources it writes for another release and for a private apt
# of source packages, qemu's registration for arm64, its /etc/apt audit, its private /tmp and
# the audit of it, its count of tests, the chaining of its stages with the audits at the end,
# the script-tools and workflow checks, and the release check; each against a small fixture or
# stand-in that it must reject.
# Usage: ci_scripts_test.sh CASE   (ctest runs each case as a test of its own)
set -uo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
. "$(dirname "$0")/support/shell_test_harness.sh"

# in_ci FILE COMMAND...: runs COMMAND in a shell that has sourced .ci/FILE, with the options
# every script sets; its output goes to $out and $err.
# shellcheck disable=SC2317 # called by the cases, which run_case runs by name
in_ci() {
  out="$scratch/out" err="$scratch/err"
  # shellcheck source=/dev/null # the file the case names
  (set -euo pipefail && . "$repo/.ci/$1" && "${@:2}") </dev/null >"$out" 2>"$err"
}

# shellcheck disable=SC2317 # run by name, by run_case
case_private_source_apt() {
  local etc="$scratch/etc"
  mkdir -p "$etc/sources.list.d" "$scratch/keys"
  : >"$scratch/keys/archive.gpg"
  # deb822, as Debian 13 and container images have it, with a keyring named.
  cat >"$etc/sources.list.d/0000bookworm.sources" <<EOF
Types: deb
URIs: http://mirror.example/debian/
Suites: bookworm
Components: main
Signed-By: $scratch/keys/archive.gpg
EOF
  find "$etc" -type f -exec sha256sum {} + | sort >"$scratch/etc-before"
  local apt_etc=$etc # for the functions under test
  # shellcheck disable=SC2016 # expanded by eval, once source_apt has set them
  in_ci ../scripts/apt_sources.sh eval 'source_apt "$scratch/apt" && printf "%s\n" "${source_apt_options[@]}"'
  expect_status 0 $? "source_apt"
  find "$etc" -type f -exec sha256sum {} + | sort | diff "$scratch/etc-before" - ||
    {
      echo "FAIL: source_apt changed the apt folder it read, above"
      fail=1
    }
  expect_in "$scratch/apt/sources.list" \
    "deb-src [signed-by=$scratch/keys/archive.gpg] http://mirror.example/debian $(
      . /etc/os-release && echo "$VERSION_CODENAME"
    ) main"
  local option
  for option in "Dir::Etc::SourceList=$scratch/apt/sources.list" \
    "Dir::Etc::SourceParts=$scratch/apt/sources.list.d" "Dir::State::Lists=$scratch/apt/lists" \
    "Dir::Cache=$scratch/apt/cache"; do
    expect_in "$out" "$option"
  done
  # apt itself takes them: it would read no source but ours.
  (. "$repo/scripts/apt_sources.sh" && source_apt "$scratch/apt" &&
    apt-get "${source_apt_options[@]}" -qq indextargets) >"$scratch/targets" 2>&1
  expect_status 0 $? "apt-get indextargets"
  expect_lines 0 "$scratch/targets" "index targets before any update"
  [ -d "$scratch/apt/lists/partial" ] || {
    echo "no lists/partial in the private apt"
    fail=1
  }
}

# shellcheck disable=SC2317 # run by name, by run_case
case_debian_sources_for_another_release() {
  local etc="$scratch/etc" parts="$scratch/parts"
  local apt_etc=$etc # for the functions under test
  mkdir -p "$etc/sources.list.d" "$parts"
  printf '%s\n' 'deb http://mirror.example/debian/ bookworm main' \
    'deb http://security.example/debian-security bookworm-security main' >"$etc/sources.list"
  in_ci ../scripts/apt_sources.sh debian_sources trixie
  expect_status 0 $? "debian_sources with both mirrors"
  cp "$out" "$parts/trixie.sources"
  # apt itself reads them: what it would fetch, for the release asked for, from each mirror.
  apt-get -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$parts" \
    -o Dir::State::Lists="$scratch/lists" --print-uris update >"$scratch/uris" 2>&1
  expect_status 0 $? "apt-get --print-uris update"
  expect_in "$scratch/uris" "'http://mirror.example/debian/dists/trixie/InRelease'"
  expect_in "$scratch/uris" "'http://mirror.example/debian/dists/trixie-updates/InRelease'"
  expect_in "$scratch/uris" \
    "'http://security.example/debian-security/dists/trixie-security/InRelease'"

  # Without a mirror for the security updates, none is named; without one for the archive,
  # it fails and says so.
  echo 'deb http://mirror.example/debian bookworm main' >"$etc/sources.list"
  in_ci ../scripts/apt_sources.sh debian_sources trixie
  expect_status 0 $? "debian_sources with the archive's mirror alone"
  expect_lines 5 "$out" "lines of a single entry"
  : >"$etc/sources.list"
  in_ci ../scripts/apt_sources.sh debian_sources trixie
  expect_status 1 $? "debian_sources with no mirror"
  expect_in "$err" "no Debian mirror in this machine's apt sources"
}

# shellcheck disable=SC2317 # run by name, by run_case
case_etc_apt_changes_leave_out_what_packages_brought() {
  local etc="$scratch/etc"
  local apt_etc=$etc # for the functions under test
  mkdir -p "$etc/apt.conf.d" "$etc/sources.list.d" "$etc/trusted.gpg.d" "$scratch/keys"
  echo 'Types: deb' >"$etc/sources.list.d/debian.sources"
  touch "$scratch/keys/a.gpg" "$scratch/keys/b.gpg"
  ln -s "$scratch/keys/a.gpg" "$etc/trusted.gpg.d/a.gpg"
  echo 'APT::Install-Recommends "0";' >"$etc/apt.conf.d/00mine"
  # dpkg owns appstream's entry and the sources file, and nothing else here: a changed file is
  # a change even when a package owns it.
  # shellcheck disable=SC2016 # the stand-in's own script
  stand_in dpkg 'case "$2" in */50appstream | */debian.sources) exit 0 ;; esac' 'exit 1'
  PATH="$scratch/bin:$PATH" in_ci apt_audit.sh etc_apt_fingerprint && cp "$out" "$scratch/before"
  echo 'APT::Update::Post-Invoke-Success { "appstreamcli refresh"; };' >"$etc/apt.conf.d/50appstream"
  PATH="$scratch/bin:$PATH" in_ci apt_audit.sh etc_apt_changes "$scratch/before"
  expect_lines 0 "$out" "changes after a package added its own file"
  echo 'deb-src http://mirror.example/debian bookworm main' >"$etc/sources.list.d/mine.list"
  echo 'Types: deb deb-src' >"$etc/sources.list.d/debian.sources"
  rm "$etc/apt.conf.d/00mine"
  # A keyring linked in, and a link pointed at another keyring of the same bytes.
  ln -s "$scratch/keys/b.gpg" "$etc/trusted.gpg.d/b.gpg"
  ln -sf "$scratch/keys/b.gpg" "$etc/trusted.gpg.d/a.gpg"
  PATH="$scratch/bin:$PATH" in_ci apt_audit.sh etc_apt_changes "$scratch/before"
  expect_in "$out" "changed: $etc/sources.list.d/mine.list"
  expect_in "$out" "changed: $etc/sources.list.d/debian.sources"
  expect_in "$out" "removed: $etc/apt.conf.d/00mine"
  expect_in "$out" "changed: $etc/trusted.gpg.d/a.gpg"
  expect_in "$out" "changed: $etc/trusted.gpg.d/b.gpg"
  expect_lines 5 "$out" "changes"
}

# What a run leaves in its private /tmp: everything but its own records and the shared folders
# themselves, whose entries count.
# shellcheck disable=SC2317 # run by name, by run_case
case_tmp_leftovers_are_all_but_the_records_and_shared_folders() {
  local tmp="$scratch/tmp"
  mkdir -p "$tmp/.X11-unix" "$tmp/.ICE-unix" "$tmp/records/x" "$tmp/checkout" "$tmp/wine-0"
  mkdir -p "$tmp/rust_mozrunner" "$tmp/not-shared"
  chmod 1777 "$tmp/.X11-unix" "$tmp/.ICE-unix"
  chmod 0777 "$tmp/not-shared" # writable by all, but not sticky: no shared folder
  touch "$tmp/.X11-unix/X7" "$tmp/.X7-lock" "$tmp/wine-0/server" "$tmp/stray" "$tmp/records/log"
  ln -s /nowhere "$tmp/link"
  in_ci tmp_audit.sh tmp_leftovers "$tmp" "$tmp/records" "$tmp/checkout"
  expect_status 0 $? "tmp_leftovers"
  printf '%s\n' "$tmp/.X11-unix/X7" "$tmp/.X7-lock" "$tmp/link" "$tmp/not-shared" \
    "$tmp/rust_mozrunner" "$tmp/stray" "$tmp/wine-0" >"$scratch/expected"
  diff "$scratch/expected" "$out" || {
    echo "FAIL: leftovers, above"
    fail=1
  }
  rm -r "$tmp"/.X11-unix/* "$tmp/.X7-lock" "$tmp/link" "$tmp/not-shared" "$tmp/rust_mozrunner" \
    "$tmp/stray" "$tmp/wine-0"
  in_ci tmp_audit.sh tmp_leftovers "$tmp" "$tmp/records" "$tmp/checkout"
  expect_lines 0 "$out" "leftovers once only the records and the shared folders are there"
}

# The run's private /tmp, from a folder under the machine's /tmp, as CI's clone may be: the
# command runs in that folder, with its files, and sees a /tmp of its own that holds nothing
# but the way to it. With mount standing in, so that /tmp is not covered, or the folder not
# bound back, it fails before the command runs, saying which.
# shellcheck disable=SC2317 # run by name, by run_case
case_private_tmp_or_none() {
  [ "$(id -u)" -eq 0 ] || skip "needs root, to mount in a namespace of its own"
  local checkout planted file wanted status
  checkout=$(mktemp -d /tmp/private-tmp-test.XXXXXX)
  echo "the checkout's own" >"$checkout/marker"
  # A function, which the namespace's bash takes from the environment: a program standing in
  # under /tmp would be covered by the tmpfs it mounts.
  # shellcheck disable=SC2317 # called in the namespace
  mount() {
    case "$planted $*" in
      "no_tmpfs "*tmpfs* | "no_bind "*--bind*) return 0 ;;
    esac
    command mount "$@"
  }
  export -f mount
  while IFS='|' read -r planted file wanted status; do
    # shellcheck disable=SC2016 # the command's own script
    (cd "$checkout" && export planted && in_ci tmp_audit.sh \
      with_private_tmp sh -c 'cat marker && ls -A /tmp && touch "$0"' "$checkout.inside")
    expect_status "$status" $? "with_private_tmp with mount's $planted"
    expect_line "$scratch/$file" "$wanted" "with_private_tmp with mount's $planted"
  done <<EOF
none|out|the checkout's own|0
none|out|${checkout#/tmp/}|0
no_tmpfs|err|FAIL: /tmp in the run's namespace is not its own empty tmpfs|1
no_bind|err|FAIL: $checkout in the run's namespace is not the folder it was started in|1
EOF
  [ ! -e "$checkout.inside" ] || {
    echo "FAIL: the private /tmp was the machine's"
    fail=1
  }
  unset -f mount
  rm -rf "$checkout" "$checkout.inside"
}

# enable_emulation in a mount namespace with no binfmt_misc mounted, where the kernel already
# runs arm64 programs (another run registered them): it mounts it, sees the format there and
# registers nothing, which the kernel would refuse a second time.
# shellcheck disable=SC2317 # run by name, by run_case
case_emulation_registered_once() {
  [ "$(id -u)" -eq 0 ] || skip "needs root, to mount in a namespace of its own"
  [ "$(dpkg --print-architecture)" != arm64 ] || skip "an arm64 machine needs no emulation"
  stand_in update-binfmts 'echo "update-binfmts $*: registered a second time" >&2' 'exit 1'
  # shellcheck disable=SC2016 # the namespace's own script
  unshare --mount --propagation private bash -c '
    umount /proc/sys/fs/binfmt_misc 2>/dev/null
    mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc || exit 77
    [ -e /proc/sys/fs/binfmt_misc/qemu-aarch64 ] || exit 77
    umount /proc/sys/fs/binfmt_misc
    PATH="$1:$PATH"
    . "$2/scripts/debian_root.sh" && enable_emulation arm64' \
    emulation "$scratch/bin" "$repo" </dev/null >"$scratch/out" 2>&1
  local status=$?
  [ "$status" -ne 77 ] || skip "the kernel has no arm64 format registered"
  expect_status 0 "$status" "enable_emulation arm64 with the format registered"
  [ ! -s "$scratch/out" ] || {
    echo "FAIL: it said:"
    cat "$scratch/out"
    fail=1
  }
}

# count_tests, which CI's run closes with, and some_tests_passed, which the package stages
# close with on the installed viewer's tests: each on a log, what it prints and its status.
# shellcheck disable=SC2317 # run by name, by run_case
case_test_counts_add_up_or_fail() {
  local counter lines wanted status
  while IFS='|' read -r counter lines wanted status; do
    printf '%b\n' "$lines" >"$scratch/log"
    in_ci test_count.sh "$counter" "$scratch/log"
    expect_status "$status" $? "$counter on: $lines"
    expect_in "$out" "$wanted"
  done <<'EOF'
count_tests|100% tests passed, 0 tests failed out of 57\n===== 9 passed in 1.0s =====|66 passed, 0 failed|0
count_tests|93% tests passed, 4 tests failed out of 57\n=== 8 passed, 1 failed in 2.0s ===|61 passed, 5 failed|1
count_tests|50% tests passed, 9 tests failed out of 3|FAIL: not a count of tests: 50% tests passed|1
count_tests|100% tests passed, 0 tests failed out of 57\n===== 40 passed, 2 skipped in 63.1s =====|97 passed, 0 failed|0
count_tests|======= 1 failed, 39 passed, 2 skipped in 63.12s (0:01:03) =======|39 passed, 1 failed|1
count_tests|=== 38 passed, 1 error in 5.0s ===\n=== 2 errors in 0.5s ===|38 passed, 3 failed|1
count_tests|=== 4 passed, 1 subtests failed, 9 subtests passed, 2 warnings in 1.0s ===|3 passed, 1 failed|1
count_tests|=== no tests ran in 0.01s ===|FAIL: not a count of tests: === no tests ran|1
count_tests|=== 3 passed, 2 flaky in 1.0s ===|FAIL: not a count of tests: === 3 passed, 2 flaky|1
count_tests|=== 7 skipped in 0.3s ===|FAIL: not a count of tests: === 7 skipped|1
count_tests|=== 2 skipped, 5 deselected in 0.3s ===|FAIL: not a count of tests: === 2 skipped|1
some_tests_passed|100% tests passed, 0 tests failed out of 12|12 passed, 0 failed|0
count_tests|100% tests passed, 0 tests failed out of 3\n\nThe following tests did not run:\n\t  1 - a (Skipped)\n\t  4 - d (Disabled)|2 passed, 0 failed|0
count_tests|50% tests passed, 1 tests failed out of 2\nThe following tests did not run:\n\t  1 - a (Skipped)\n\t  2 - b (Skipped)|FAIL: more skipped than passed: 2|1
some_tests_passed|100% tests passed, 0 tests failed out of 2\nThe following tests did not run:\n\t  1 - a (Skipped)\n\t  2 - b (Skipped)|FAIL: no test passed|1
some_tests_passed|No tests were found!!!|FAIL: no test passed|1
some_tests_passed|100% tests passed, 0 tests failed out of 0|FAIL: no test passed|1
some_tests_passed|92% tests passed, 1 tests failed out of 12|11 passed, 1 failed|1
EOF
}

# ci_run on stages of its own: a stage that fails with no count of tests fails the run, and the
# stages after it do not run; so do a file left in /tmp, a changed /etc/apt and a failed count,
# each named. The shell has no pipefail: the chaining must not lean on the caller's options.
# shellcheck disable=SC2317 # run by name, by run_case
case_ci_run_fails_for_each_fault() {
  local fault
  mkdir -p "$scratch/stages"
  stand_in counts 'echo "100% tests passed, 0 tests failed out of 3"'
  stand_in quiet_failure 'echo "making the figures"' 'exit 3'
  # shellcheck disable=SC2016 # the stand-ins' own scripts, with the variables exported below
  stand_in after 'echo ran >"$scratch_stages/after"'
  # shellcheck disable=SC2016 # as above
  stand_in leaves_a_file ': >"$tmp_root/stray"'
  # shellcheck disable=SC2016 # as above
  stand_in changes_apt 'echo changed >>"$apt_etc/sources.list"'
  stand_in failed_count 'echo "90% tests passed, 1 tests failed out of 10"'
  export scratch_stages="$scratch/stages" apt_etc="$scratch/etc" tmp_root="$scratch/tmp"
  for fault in none quiet_failure leaves_a_file changes_apt failed_count; do
    rm -rf "$apt_etc" "$tmp_root" "$scratch/stages/after"
    mkdir -p "$apt_etc" "$tmp_root/records"
    echo 'deb http://mirror.example/debian bookworm main' >"$apt_etc/sources.list"
    local stages=(counts after)
    [ "$fault" = none ] || stages=(counts "$fault" after)
    out="$scratch/out"
    (set -eu && PATH="$scratch/bin:$PATH" && . "$repo/.ci/stages.sh" &&
      ci_run "$tmp_root/records" /elsewhere "${stages[@]}") </dev/null >"$out" 2>&1
    case "$fault" in
      none)
        expect_status 0 $? "ci_run with passing stages"
        expect_in "$out" "3 passed, 0 failed"
        ;;
      quiet_failure)
        expect_status 1 $? "ci_run with a stage failing without a count"
        expect_in "$out" "FAIL: quiet_failure exited with 3"
        [ ! -e "$scratch/stages/after" ] || {
          echo "FAIL: a stage ran after a failed one"
          fail=1
        }
        ;;
      leaves_a_file)
        expect_status 1 $? "ci_run with a file left in /tmp"
        expect_in "$out" "$tmp_root/stray"
        ;;
      changes_apt)
        expect_status 1 $? "ci_run with /etc/apt changed"
        expect_in "$out" "changed: $apt_etc/sources.list"
        ;;
      failed_count)
        expect_status 1 $? "ci_run with a failed test"
        expect_in "$out" "12 passed, 1 failed"
        ;;
    esac
  done
}

# A stage written &STAGE: on 4 cores it runs beside the others, which go on when it fails, and
# its failure and output still come, after theirs; on 2 it runs in its turn, and its failure
# stops the stages after it. Either way the table at the end times each stage that ran.
# shellcheck disable=SC2317 # run by name, by run_case
case_stages_beside_the_others_where_cores_spare() {
  local cores
  # shellcheck disable=SC2016 # the stand-ins' own scripts, with the variable exported below
  stand_in after 'echo ran >"$scratch_stages/after"'
  stand_in aside 'echo "the aside stage says"' 'exit 4'
  export scratch_stages="$scratch/stages"
  mkdir -p "$scratch_stages"
  for cores in 4 2; do
    rm -f "$scratch_stages/after"
    stand_in nproc "echo $cores"
    out="$scratch/out"
    # shellcheck disable=SC2016 # the inner shell's own script
    PATH="$scratch/bin:/usr/bin:/bin" bash -c '. "$1/.ci/stages.sh" && run_stages "$2/log" "&aside" after' \
      stages "$repo" "$scratch" </dev/null >"$out" 2>&1
    expect_status 4 $? "run_stages on $cores cores with a failing &stage"
    expect_in "$out" "FAIL: aside exited with 4"
    expect_in "$out" "the aside stage says"
    expect_in "$out" "== the stages' times, on $cores cores"
    if [ "$cores" = 4 ]; then
      expect_in "$scratch_stages/after" ran
      expect_line "$out" "aside (beside)" "the table's line for the stage aside" \
        's/^  (aside \(beside\)) +[0-9]+ s$/\1/p'
    else
      [ ! -e "$scratch_stages/after" ] || {
        echo "FAIL: a stage ran after a failed one"
        fail=1
      }
      expect_line "$out" "aside" "the table's line for the stage" 's/^  (aside) +[0-9]+ s$/\1/p'
    fi
    rm -f "$scratch/log"
  done
}

# The script-tools check on a small tree of its own: a tool called through a function of
# another script, inside $( ) nested in a string, inside bash -c, and one from a package of
# priority important (on most systems, not on every one) are each caught; a tool that the
# script's own list brings is not.
# shellcheck disable=SC2317 # run by name, by run_case
case_script_tools_catches_a_tool_no_list_brings() {
  command -v shfmt >/dev/null || skip "needs shfmt"
  local tree="$scratch/tree"
  mkdir -p "$tree/scripts"
  cat >"$tree/scripts/deps.sh" <<'EOF'
run_packages=(coreutils)
web_packages=(unzip)
case "${1:-}" in
  run) $action "${run_packages[@]}" ;;
  web) $action "${web_packages[@]}" ;;
esac
EOF
  # shellcheck disable=SC2016 # the planted scripts' own text
  printf '%s\n' 'listing() { unzip -Z1 "$1"; }' >"$tree/scripts/lib.sh"
  # shellcheck disable=SC2016 # as above
  printf '%s\n' './scripts/deps.sh run' 'files=$(listing site.zip)' >"$tree/scripts/through.sh"
  # shellcheck disable=SC2016 # as above
  printf '%s\n' './scripts/deps.sh run' 'echo "$(cat "$(unzip -l x)")"' >"$tree/scripts/nested.sh"
  printf '%s\n' './scripts/deps.sh run' "bash -c 'unzip -l x'" >"$tree/scripts/quoted.sh"
  # A program of an installed package of priority important, whichever this system has; not
  # apt's, which the check takes as present everywhere, since apt installs the lists.
  local important tool=""
  for important in $(dpkg-query -W -f='${Priority} ${db:Status-Abbrev} ${Package}\n' |
    awk '$1 == "important" && $2 == "ii" && $3 != "apt" { print $3 }'); do
    tool=$(dpkg -L "$important" | grep -m1 -E '^/usr/s?bin/[a-z][a-z0-9.+-]*$') && break
  done
  [ -n "$tool" ] || skip "no program of a package of priority important is installed"
  printf '%s\n' './scripts/deps.sh run' "${tool##*/} README" >"$tree/scripts/important.sh"
  printf '%s\n' './scripts/deps.sh web' 'unzip -l x | wc -l' >"$tree/scripts/fine.sh"
  out="$scratch/out"
  python3 "$repo/tests/checks/check_script_tools.py" "$tree" >"$out" 2>&1
  expect_status 1 $? "the check on the planted faults"
  local script
  for script in through nested quoted; do
    expect_in "$out" "scripts/$script.sh calls unzip, from the package unzip, which the lists it"
  done
  expect_in "$out" "scripts/important.sh calls ${tool##*/}, from the package $important"
  expect_lines 4 "$out" "problems"
  rm "$tree"/scripts/{through,nested,quoted,important}.sh
  python3 "$repo/tests/checks/check_script_tools.py" "$tree" >"$out" 2>&1
  expect_status 0 $? "the check once only a script its list serves is left"
}

# The workflow check on a workflow the forge would refuse (a step that is a number) and on one
# it takes: it names the one, passes the other, and fails.
# shellcheck disable=SC2317 # run by name, by run_case
case_workflow_check_fails_on_an_invalid_workflow() {
  printf '%s\n' 'on: push' 'jobs:' '  test:' '    runs-on: ubuntu-latest' '    steps:' \
    '      - run: echo ok' >"$scratch/valid.yml"
  sed 's/- run: echo ok/- 5/' "$scratch/valid.yml" >"$scratch/invalid.yml"
  out="$scratch/out"
  "$repo/tests/checks/check_workflow.sh" "$scratch/valid.yml" "$scratch/invalid.yml" \
    </dev/null >"$out" 2>&1
  expect_status 1 $? "the workflow check on an invalid workflow"
  expect_in "$out" "ok:   $scratch/valid.yml is a valid workflow"
  expect_in "$out" "FAIL: $scratch/invalid.yml, above"
}

# release_fixture FOLDER LINE: a commit in FOLDER whose scripts/release.sh stands in for the
# real one: it makes one artefact, release 1.0's sources, holding a file whose text LINE
# prints, packed the same whenever and wherever it is; and SHA256SUMS.
# shellcheck disable=SC2317 # called by the cases, which run_case runs by name
release_fixture() {
  # git makes the commit; the check installs it too, but only once it runs.
  "$repo/scripts/deps.sh" reproducible >/dev/null
  mkdir -p "$1/scripts"
  # shellcheck disable=SC2016 # the stand-in's own script
  printf '%s\n' '#!/bin/sh' 'set -e' 'mkdir -p "$3" packed/bspline-viewer-1.0' \
    "$2"' >packed/bspline-viewer-1.0/program.txt' \
    'same="--sort=name --mtime=@0 --owner=0 --group=0 --numeric-owner --mode=u=rwX,go=rX"' \
    'tar -C packed $same -cf - bspline-viewer-1.0 | gzip -n >"$3/bspline-viewer-1.0.tar.gz"' \
    '(cd "$3" && sha256sum -- * >SHA256SUMS)' \
    'echo "== release 1.0 of $(git rev-parse HEAD), into $PWD/$3/"' 'echo "== release 1.0: in $3/"' \
    >"$1/scripts/release.sh"
  chmod +x "$1/scripts/release.sh"
  git -C "$1" init -q
  git -C "$1" add .
  git -C "$1" -c user.name=test -c user.email=test@localhost commit -qm fixture
}

# The release check on stand-in releases: one that is the same bytes whenever it is built
# passes, having seen each variation happen; one that writes the time into its artefact fails,
# with diffoscope's report on that file.
# shellcheck disable=SC2317 # run by name, by run_case
case_release_check_fails_on_a_difference() {
  local build wanted status
  while IFS='|' read -r build wanted status; do
    rm -rf "$scratch/fixture"
    release_fixture "$scratch/fixture" "$build"
    out="$scratch/out"
    "$repo/.ci/test_release.sh" "$scratch/fixture" </dev/null >"$out" 2>&1
    expect_status "$status" $? "the release check on a release made by: $build"
    expect_in "$out" "$wanted"
  done <<'EOF'
echo the program|ok:   the second build was varied in each|0
echo the program|ok:   the two releases are the same, byte for byte|0
date +%s|FAIL: the two releases differ; diffoscope's report:|1
date +%s|bspline-viewer-1.0/program.txt|1
echo the program|ok:   bspline-viewer-1.0.tar.gz: the sources in bspline-viewer-1.0/|0
EOF
}

# The release check, a copy with one of reprotest's variations left out, on a release that is
# the same bytes however it is built: the second build, not varied in that, fails the check,
# which names what the build did not see varied. (Without its own variation the home still
# differs: reprotest keeps it in the build folder, whose path varies.)
# shellcheck disable=SC2317 # run by name, by run_case
case_release_check_fails_when_a_variation_did_not_happen() {
  local variation seen
  release_fixture "$scratch/fixture" "echo the program"
  mkdir -p "$scratch/ci/tests"
  cp -r "$repo/.ci" "$repo/scripts" "$scratch/ci/"
  cp -r "$repo/tests/checks" "$repo/tests/support" "$scratch/ci/tests/"
  while IFS='|' read -r variation seen; do
    if [ "$variation" = fileordering ] && ! { [ -r /dev/fuse ] && [ -w /dev/fuse ]; }; then
      echo "note: not tried without the file order's variation: the check leaves it out here"
      continue
    fi
    sed "s/^variations=.*/&,-$variation/" "$repo/.ci/test_release.sh" >"$scratch/ci/.ci/test_release.sh"
    out="$scratch/out"
    bash "$scratch/ci/.ci/test_release.sh" "$scratch/fixture" </dev/null >"$out" 2>&1
    expect_status 1 $? "the release check without the variation $variation"
    expect_in "$out" "FAIL: the second build was not varied in: $seen"
  done <<'EOF'
time|days
build_path|folder
umask|umask
locales|locale
timezone|time_zone
fileordering|file_system
EOF
}

run_case "$@"
