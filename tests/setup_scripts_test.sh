#!/usr/bin/env bash
# Tests of the set-up scripts' own logic: who may install, waiting for apt's lock, what a user
# is told, the private apt for source packages, the apt sources for another release, and the
# hints when there is no display. Most cases run the scripts against stand-ins for id, sudo,
# apt-get and dpkg-query, so that they change nothing on the machine; `real_lock` holds the real
# dpkg lock and needs root.
# Usage: setup_scripts_test.sh CASE   (ctest runs each case as a test of its own)
set -uo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
. "$(dirname "$0")/support/shell_check.sh"

# stand_in NAME LINE...: $scratch/bin/NAME, a shell script of those lines, to put on PATH.
stand_in() {
  mkdir -p "$scratch/bin"
  printf '%s\n' '#!/bin/sh' "${@:2}" >"$scratch/bin/$1"
  chmod +x "$scratch/bin/$1"
}

# stand_ins UID SUDO: a folder of stand-in commands, put first on PATH. SUDO is none (no sudo
# at all), refuses (sudo asks for a password it cannot get) or lets_in (no password needed).
# dpkg-query finds installed only the packages named in $installed. The apt-get stand-in logs
# each call to $calls, fails for the lock $locked_times times, fails with an error of its own
# on a call naming $apt_fails (update, install), and plans three packages, 12 MB to download
# (none with $plans_none set: another apt installed them meanwhile).
stand_ins() {
  bin="$scratch/bin"
  calls="$scratch/apt-calls"
  mkdir -p "$bin"
  : >"$calls"
  stand_in id "[ \"\$1\" = -u ] && { echo $1; exit 0; }" 'exec /usr/bin/id "$@"'
  stand_in dpkg-query 'case " $installed " in *" $3 "*) echo "install ok installed" ;;' \
    '*) exit 1 ;; esac'
  cat >"$bin/apt-get" <<EOF
#!/bin/bash
echo "\$*" >>"$calls"
if [ "\$(grep -c . "$calls")" -le "\${locked_times:-0}" ]; then
  echo "E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 4242 (apt-get)" >&2
  echo "E: Unable to acquire the dpkg frontend lock (/var/lib/dpkg/lock-frontend), is another process using it?" >&2
  exit 100
fi
case "\$*" in
  -s\ install* | *--print-uris*) ;;
  "\${apt_fails:-none}"*) echo "E: planted failure of apt-get \$*" >&2; exit 100 ;;
esac
case "\$*" in
  *-s\ install*) [ -n "\${plans_none:-}" ] || printf 'Inst a (1 x)\nInst b (1 x)\nInst c (1 x)\n' ;;
  *--print-uris*) printf "'http://x/a.deb' a.deb 5000000 SHA256:0\n'http://x/b.deb' b.deb 7000000 SHA256:0\n" ;;
esac
exit 0
EOF
  case "$2" in
    refuses) stand_in sudo 'echo "sudo: a password is required" >&2' 'exit 1' ;;
    lets_in) stand_in sudo '[ "$1" = -n ] && shift' 'exec "$@"' ;;
  esac
  chmod +x "$bin"/*
  # Only the stand-ins and the plain tools the scripts use, so that no real sudo is found.
  tools="$scratch/tools"
  mkdir -p "$tools"
  for tool in bash sh cat rm mktemp grep sleep awk env sed head tr dirname true wc script; do
    ln -sf "$(type -P "$tool")" "$tools/$tool"
  done
  export PATH="$bin:$tools" locked_times="${locked_times:-0}" installed="${installed:-}"
  export apt_fails="${apt_fails:-}"
}

# in_lib COMMAND...: runs COMMAND in a shell that has sourced lib.sh, with the stand-ins and
# the options every script sets; its output goes to $out and $err.
in_lib() {
  out="$scratch/out" err="$scratch/err"
  (set -euo pipefail && . "$repo/scripts/lib.sh" && "$@") </dev/null >"$out" 2>"$err"
}

# in_lib_on TERMINAL COMMAND...: in_lib, or with TERMINAL "yes" the same with a terminal for
# its output, as a user at one has it; what it printed there goes to $out and $err both.
in_lib_on() {
  [ "$1" = yes ] || { in_lib "${@:2}"; return; }
  out="$scratch/out" err="$scratch/out"
  printf 'set -euo pipefail && . %q && %s\n' "$repo/scripts/lib.sh" "$(printf '%q ' "${@:2}")" \
    >"$scratch/command"
  script -qec "bash $scratch/command" /dev/null </dev/null >"$out" 2>&1
}

# expect_installs_only WHAT PACKAGE...: apt-get was asked to install exactly PACKAGE..., and
# each call that plans or installs leaves out the recommended packages, as the command that
# users are told to run does.
expect_installs_only() {
  expect_line "$calls" "${*:2}" "$1: what apt-get installed" 's/^install( -o [^ ]+| -[^ ]+)* //p'
  if grep -E '(^| )install( |$)' "$calls" | grep -v -- --no-install-recommends; then
    echo "FAIL: $1: apt-get installs recommended packages too, above"
    fail=1
  fi
}

# Of foo, bar and baz, foo is installed: only the others are named, and installed.
case_without_rights_names_the_packages() {
  local sudo
  for sudo in none refuses; do
    (
      installed=foo stand_ins 1000 "$sudo"
      in_lib install_packages foo bar baz
      expect_status 1 $? "sudo: $sudo"
      expect_line "$err" "These Debian packages are missing: bar baz" "sudo: $sudo: the message"
      expect_line "$err" "  sudo apt-get install --no-install-recommends bar baz" \
        "sudo: $sudo: the command"
      expect_lines 0 "$calls" "apt-get calls with sudo: $sudo"
      exit "$fail"
    ) || fail=1
  done
}

case_installs_and_says_how_much() {
  local uid terminal
  for uid in 0 1000; do
    for terminal in no yes; do
      (
        installed=foo stand_ins "$uid" lets_in
        in_lib_on "$terminal" install_packages foo bar baz
        expect_status 0 $? "uid $uid, on a terminal: $terminal"
        expect_in "$out" "Missing Debian packages: bar baz. Updating"
        expect_in "$out" "apt will add 3 packages for them, downloading 12.0 MB."
        expect_in "$calls" "update -q"
        expect_installs_only "uid $uid, on a terminal: $terminal" bar baz
        exit "$fail"
      ) || fail=1
    done
  done
}

case_installs_when_apt_plans_nothing() {
  stand_ins 0 none
  plans_none=1 in_lib install_packages foo
  expect_status 0 $? "apt planning nothing"
  expect_in "$out" "apt will add 0 packages for them"
}

# apt's own words reach the user, on a terminal or not, whichever call fails.
case_apt_errors_are_shown() {
  local failing terminal
  for failing in update install; do
    for terminal in no yes; do
      (
        apt_fails=$failing stand_ins 0 none
        in_lib_on "$terminal" install_packages foo
        expect_status 1 $? "$failing failing, on a terminal: $terminal"
        expect_in "$err" "E: planted failure of apt-get $failing"
        expect_in "$err" "Installing the packages failed."
        exit "$fail"
      ) || fail=1
    done
  done
}

case_waits_for_the_lock() {
  stand_ins 0 none
  locked_times=2 BSPLINE_APT_LOCK_POLL=0 in_lib apt_get install -y foo
  expect_status 0 $? "after the lock is freed"
  expect_in "$err" "Another apt or dpkg is running (held by process 4242 (apt-get)); waiting"
  expect_lines 3 "$calls" "apt-get calls"
  locked_times=99 BSPLINE_APT_LOCK_POLL=1 BSPLINE_APT_LOCK_WAIT=2 in_lib apt_get install -y foo
  expect_status 100 $? "when the lock stays held"
  expect_in "$err" "apt's lock was still held after 2 s"
}

case_real_lock() {
  [ "$(id -u)" -eq 0 ] || skip "needs root, to hold dpkg's lock"
  command -v python3 >/dev/null || skip "needs python3"
  # Holds dpkg's front-end lock as apt does (fcntl), for 3 s.
  python3 -c 'import fcntl, sys, time
f = open("/var/lib/dpkg/lock-frontend", "w")
fcntl.lockf(f, fcntl.LOCK_EX)
print("held", flush=True)
time.sleep(3)' >"$scratch/held" &
  until grep -q held "$scratch/held" 2>/dev/null; do sleep 0.1; done
  # Installing what is already installed changes nothing.
  BSPLINE_APT_LOCK_POLL=1 in_lib apt_get install -y -qq --no-install-recommends bash
  expect_status 0 $? "once the lock is freed"
  expect_in "$err" "Another apt or dpkg is running (held by process"
  wait
}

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
  in_lib eval 'apt_etc='"$etc"'; source_apt '"$scratch/apt"' &&
    printf "%s\n" "${source_apt_options[@]}"'
  expect_status 0 $? "source_apt"
  find "$etc" -type f -exec sha256sum {} + | sort | diff "$scratch/etc-before" - ||
    { echo "FAIL: source_apt changed the apt folder it read, above"; fail=1; }
  expect_in "$scratch/apt/sources.list" \
    "deb-src [signed-by=$scratch/keys/archive.gpg] http://mirror.example/debian $(
      . /etc/os-release && echo "$VERSION_CODENAME") main"
  local option
  for option in "Dir::Etc::SourceList=$scratch/apt/sources.list" \
    "Dir::Etc::SourceParts=$scratch/apt/sources.list.d" "Dir::State::Lists=$scratch/apt/lists" \
    "Dir::Cache=$scratch/apt/cache"; do
    expect_in "$out" "$option"
  done
  # apt itself takes them: it would read no source but ours.
  (. "$repo/scripts/lib.sh" && apt_etc=$etc && source_apt "$scratch/apt" &&
    apt-get "${source_apt_options[@]}" -qq indextargets) >"$scratch/targets" 2>&1
  expect_status 0 $? "apt-get indextargets"
  expect_lines 0 "$scratch/targets" "index targets before any update"
  [ -d "$scratch/apt/lists/partial" ] || { echo "no lists/partial in the private apt"; fail=1; }
}

case_debian_sources_for_another_release() {
  local etc="$scratch/etc" parts="$scratch/parts"
  mkdir -p "$etc/sources.list.d" "$parts"
  printf '%s\n' 'deb http://mirror.example/debian/ bookworm main' \
    'deb http://security.example/debian-security bookworm-security main' >"$etc/sources.list"
  in_lib eval "apt_etc=$etc; debian_sources trixie"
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
  in_lib eval "apt_etc=$etc; debian_sources trixie"
  expect_status 0 $? "debian_sources with the archive's mirror alone"
  expect_lines 5 "$out" "lines of a single entry"
  : >"$etc/sources.list"
  in_lib eval "apt_etc=$etc; debian_sources trixie"
  expect_status 1 $? "debian_sources with no mirror"
  expect_in "$err" "no Debian mirror in this machine's apt sources"
}

case_forgets_only_the_old_source_list() {
  local etc="$scratch/etc" old="$scratch/etc/sources.list.d/bspline-viewer-sources.list"
  local codename
  codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
  mkdir -p "$etc/sources.list.d"
  printf 'deb http://mirror.example/debian %s main\n' "$codename" >"$etc/sources.list"
  echo "deb-src http://mirror.example/debian $codename main" >"$old"
  stand_ins 0 none
  in_lib eval "apt_etc=$etc; forget_old_source_list"
  [ ! -e "$old" ] || { echo "the file the old script wrote is still there"; fail=1; }
  expect_in "$out" "Removing $old, which an earlier version"
  echo "deb-src http://mirror.example/debian $codename main contrib" >"$old"
  in_lib eval "apt_etc=$etc; forget_old_source_list"
  [ -e "$old" ] || { echo "a file the user changed was removed"; fail=1; }
}

case_etc_apt_changes_leave_out_what_packages_brought() {
  local etc="$scratch/etc"
  mkdir -p "$etc/apt.conf.d" "$etc/sources.list.d"
  echo 'Types: deb' >"$etc/sources.list.d/debian.sources"
  echo 'APT::Install-Recommends "0";' >"$etc/apt.conf.d/00mine"
  # dpkg owns appstream's entry and the sources file, and nothing else here: a changed file is
  # a change even when a package owns it.
  stand_in dpkg 'case "$2" in */50appstream | */debian.sources) exit 0 ;; esac' 'exit 1'
  PATH="$scratch/bin:$PATH" in_lib eval "apt_etc=$etc; etc_apt_fingerprint" && cp "$out" "$scratch/before"
  echo 'APT::Update::Post-Invoke-Success { "appstreamcli refresh"; };' >"$etc/apt.conf.d/50appstream"
  PATH="$scratch/bin:$PATH" in_lib eval "apt_etc=$etc; etc_apt_changes $scratch/before"
  expect_lines 0 "$out" "changes after a package added its own file"
  echo 'deb-src http://mirror.example/debian bookworm main' >"$etc/sources.list.d/mine.list"
  echo 'Types: deb deb-src' >"$etc/sources.list.d/debian.sources"
  rm "$etc/apt.conf.d/00mine"
  PATH="$scratch/bin:$PATH" in_lib eval "apt_etc=$etc; etc_apt_changes $scratch/before"
  expect_in "$out" "changed: $etc/sources.list.d/mine.list"
  expect_in "$out" "changed: $etc/sources.list.d/debian.sources"
  expect_in "$out" "removed: $etc/apt.conf.d/00mine"
  expect_lines 3 "$out" "changes"
}

case_start_without_display_only_hints() {
  # Everything installed and built: a cmake that does nothing, a dpkg-query that finds all.
  stand_in cmake 'exit 0'
  stand_in dpkg-query 'echo "install ok installed"'
  PATH="$scratch/bin:$PATH" env -u DISPLAY -u WAYLAND_DISPLAY "$repo/scripts/start.sh" \
    </dev/null >"$scratch/out" 2>"$scratch/err"
  expect_status 1 $? "start.sh with no display"
  expect_in "$scratch/err" "./scripts/with_display.sh ./build-viewer/viewer/bspline_viewer"
  if grep -q "No such file\|bspline_viewer:" "$scratch/err"; then
    echo "start.sh tried to start the viewer:"
    cat "$scratch/err"
    fail=1
  fi
}

case_with_display_shows_why_xvfb_failed() {
  mkdir -p "$scratch/tmp"
  stand_in Xvfb 'echo "Fatal server error: planted failure" >&2' 'exit 1'
  stand_in dpkg-query 'echo "install ok installed"'
  PATH="$scratch/bin:$PATH" TMPDIR="$scratch/tmp" env -u DISPLAY \
    "$repo/scripts/with_display.sh" true </dev/null >"$scratch/out" 2>"$scratch/err"
  expect_status 1 $? "with_display.sh when Xvfb fails"
  expect_in "$scratch/err" "Xvfb did not start:"
  expect_in "$scratch/err" "Fatal server error: planted failure"
  expect_lines 0 <(ls -A "$scratch/tmp") "files left in TMPDIR"
}

case_with_display_says_it_is_invisible() {
  command -v Xvfb >/dev/null || skip "needs Xvfb"
  mkdir -p "$scratch/tmp"
  TMPDIR="$scratch/tmp" env -u DISPLAY "$repo/scripts/with_display.sh" sh -c 'exit 3' \
    </dev/null >"$scratch/out" 2>"$scratch/err"
  expect_status 3 $? "the command's own status"
  expect_in "$scratch/err" "that shows nothing on screen; Ctrl+C"
  expect_lines 0 <(ls -A "$scratch/tmp") "files left in TMPDIR"
}

case_with_display_keeps_a_client_setting_up() {
  command -v Xvfb >/dev/null || skip "needs Xvfb"
  # Without -noreset, the first client to come and go resets the server, which drops the one
  # still setting up its connection.
  out="$scratch/out" err="$scratch/err"
  env -u DISPLAY "$repo/scripts/with_display.sh" python3 "$repo/tests/support/x_clients.py" 20 \
    </dev/null >"$out" 2>"$err"
  expect_status 0 $? "clients coming and going while one sets up"
  expect_in "$out" "20 of 20 clients that came and went were accepted; the one setting up"
}

case_tmp_leftovers_leave_out_what_others_own() {
  local tmp="$scratch/tmp" mark="BSPLINE_CI_RUN=$scratch" other ours gone
  mkdir -p "$tmp/.X11-unix" "$tmp/before"
  chmod 1777 "$tmp/.X11-unix"
  in_lib eval "tmp_root=$tmp; tmp_listing" && cp "$out" "$scratch/before"
  mkdir "$tmp/held" "$tmp/ours" "$tmp/bspline-ci.$$.aBc"
  : >"$tmp/left" >"$tmp/held/file" >"$tmp/ours/file" >"$tmp/.X11-unix/X7" >"$tmp/.X11-unix/X8"
  # Another process holds held/file open, runs an X server's lock file and listens on a socket
  # (an X server whose lock is elsewhere, in a chroot); one of the run's own (its mark in its
  # environment) holds ours/file; the server of .X8-lock has gone.
  sleep 30 3<"$tmp/held/file" &
  other=$!
  python3 -c 'import socket, sys, time
listening = socket.socket(socket.AF_UNIX)
listening.bind(sys.argv[1])
listening.listen()
print("listening", flush=True)
time.sleep(30)' "$tmp/.X11-unix/X9" >"$scratch/listening" &
  local listener=$!
  until grep -q listening "$scratch/listening" 2>/dev/null || ! kill -0 "$listener"; do
    sleep 0.1
  done
  env "$mark" sleep 30 3<"$tmp/ours/file" &
  ours=$!
  true &
  gone=$!
  wait "$gone"
  printf '%10d\n' "$other" >"$tmp/.X7-lock"
  printf '%10d\n' "$gone" >"$tmp/.X8-lock"
  in_lib eval "tmp_root=$tmp; tmp_leftovers $scratch/before $mark"
  expect_status 0 $? "tmp_leftovers"
  kill "$other" "$ours" "$listener"
  printf '%s\n' "$tmp/.X11-unix/X8" "$tmp/.X8-lock" "$tmp/left" "$tmp/ours" >"$scratch/expected"
  LC_ALL=C sort "$out" | diff "$scratch/expected" - || { echo "FAIL: leftovers, above"; fail=1; }
}

case_test_counts_add_up_or_fail() {
  local lines wanted status
  while IFS='|' read -r lines wanted status; do
    printf '%b\n' "$lines" >"$scratch/log"
    in_lib count_tests "$scratch/log"
    expect_status "$status" $? "count_tests on: $lines"
    expect_in "$out" "$wanted"
  done <<'EOF'
100% tests passed, 0 tests failed out of 57\nweb: 9 passed, 0 failed|66 passed, 0 failed|0
93% tests passed, 4 tests failed out of 57\nweb: 8 passed, 1 failed|61 passed, 5 failed|1
web: -5 passed, 14 failed|FAIL: not a count of tests: web: -5 passed, 14 failed|1
web: 2 passed, seven failed|FAIL: not a count of tests: web: 2 passed, seven failed|1
50% tests passed, 9 tests failed out of 3|FAIL: not a count of tests: 50% tests passed|1
EOF
}

run_case "$@"
