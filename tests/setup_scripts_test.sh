#!/usr/bin/env bash
# Tests of the set-up scripts' own logic: who may install, waiting for apt's lock, what a user
# is told, and the hints when there is no display. Most cases run the scripts against stand-ins for id, sudo,
# apt-get and dpkg-query, so that they change nothing on the machine; `real_lock` holds the real
# dpkg lock and needs root.
# Usage: setup_scripts_test.sh CASE   (ctest runs each case as a test of its own)
set -uo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
. "$(dirname "$0")/support/shell_test_harness.sh"

# stand_ins UID SUDO: a folder of stand-in commands, put first on PATH. SUDO is none (no sudo
# at all), refuses (sudo asks for a password it cannot get) or lets_in (no password needed).
# dpkg-query finds installed only the packages named in $installed. The apt-get stand-in logs
# each call to $calls, says on each install that it waits for another's lock as apt does, fails
# with an error of its own on a call naming $apt_fails (update, install), fails the first
# $lists_locked updates on the package lists' lock as apt does while another holds it, and
# plans three packages, 12 MB to download (none with $plans_none set: another apt installed them
# meanwhile).
# shellcheck disable=SC2317 # called by the cases, which run_case runs by name
stand_ins() {
  bin="$scratch/bin"
  calls="$scratch/apt-calls"
  mkdir -p "$bin"
  : >"$calls"
  stand_in id "[ \"\$1\" = -u ] && { echo $1; exit 0; }" 'exec /usr/bin/id "$@"'
  # shellcheck disable=SC2016 # the stand-in's own script
  stand_in dpkg-query 'case " $installed " in *" $3 "*) echo "install ok installed" ;;' \
    '*) exit 1 ;; esac'
  cat >"$bin/apt-get" <<EOF
#!/bin/bash
echo "\$*" >>"$calls"
case "\$*" in
  -s\ install* | *--print-uris*) ;;
  *" \${apt_fails:-none} "*) echo "E: planted failure of apt-get \$apt_fails" >&2; exit 100 ;;
  *" update "*)
    if [ "\$(grep -c ' update ' "$calls")" -le "\${lists_locked:-0}" ]; then
      echo "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 4343 (apt-get)" >&2
      echo "E: Unable to lock directory /var/lib/apt/lists/" >&2
      exit 100
    fi ;;
  *" install "*) echo "Waiting for cache lock: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 4242 (apt-get)..." ;;
esac
case "\$*" in
  *-s\ install*) [ -n "\${plans_none:-}" ] || printf 'Inst a (1 x)\nInst b (1 x)\nInst c (1 x)\n' ;;
  *--print-uris*) printf "'http://x/a.deb' a.deb 5000000 SHA256:0\n'http://x/b.deb' b.deb 7000000 SHA256:0\n" ;;
esac
exit 0
EOF
  # shellcheck disable=SC2016 # the stand-ins' own scripts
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
  export PATH="$bin:$tools" installed="${installed:-}"
  export apt_fails="${apt_fails:-}" lists_locked="${lists_locked:-0}"
}

# in_lib COMMAND...: runs COMMAND in a shell that has sourced lib.sh, with the stand-ins and
# the options every script sets; its output goes to $out and $err.
# shellcheck disable=SC2317 # called by the cases, which run_case runs by name
in_lib() {
  out="$scratch/out" err="$scratch/err"
  (set -euo pipefail && . "$repo/scripts/lib.sh" && "$@") </dev/null >"$out" 2>"$err"
}

# in_lib_on TERMINAL COMMAND...: in_lib, or with TERMINAL "yes" the same with a terminal for
# its output, as a user at one has it; what it printed there goes to $out and $err both.
# shellcheck disable=SC2317 # called by the cases, which run_case runs by name
in_lib_on() {
  [ "$1" = yes ] || {
    in_lib "${@:2}"
    return
  }
  out="$scratch/out" err="$scratch/out"
  printf 'set -euo pipefail && . %q && %s\n' "$repo/scripts/lib.sh" "$(printf '%q ' "${@:2}")" \
    >"$scratch/command"
  script -qec "bash $scratch/command" /dev/null </dev/null >"$out" 2>&1
}

# expect_installs_only WHAT PACKAGE...: apt-get was asked to install exactly PACKAGE..., and
# each call that plans or installs leaves out the recommended packages, as the command that
# users are told to run does.
# shellcheck disable=SC2317 # called by the cases, which run_case runs by name
expect_installs_only() {
  expect_line "$calls" "${*:2}" "$1: what apt-get installed" \
    's/^(-o [^ ]+ )*install( -o [^ ]+| -[^ ]+)* //p'
  if grep -E '(^| )install( |$)' "$calls" | grep -v -- --no-install-recommends; then
    echo "FAIL: $1: apt-get installs recommended packages too, above"
    fail=1
  fi
}

# Of foo, bar and baz, foo is installed: only the others are named, and installed.
# shellcheck disable=SC2317 # run by name, by run_case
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

# shellcheck disable=SC2317 # run by name, by run_case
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
        # At most 10 minutes waiting for another's lock, and the user told whom apt waits for.
        expect_in "$calls" "-o DPkg::Lock::Timeout=600 install"
        expect_in "$out" "It is held by process 4242 (apt-get)"
        exit "$fail"
      ) || fail=1
    done
  done
}

# shellcheck disable=SC2317 # run by name, by run_case
case_installs_when_apt_plans_nothing() {
  stand_ins 0 none
  plans_none=1 in_lib install_packages foo
  expect_status 0 $? "apt planning nothing"
  expect_in "$out" "apt will add 0 packages for them"
}

# apt's own words reach the user, on a terminal or not, whichever call fails.
# shellcheck disable=SC2317 # run by name, by run_case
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

# apt-get update gives up at once while another's update holds the package lists' lock: the
# install waits for it, saying once whom for, and gives up, with apt's words, once the wait
# for dpkg's lock would have.
# shellcheck disable=SC2317 # run by name, by run_case
case_update_waits_for_the_lists_lock() {
  local locked wait status
  local held="Could not get lock /var/lib/apt/lists/lock. It is held by process 4343 (apt-get)"
  while IFS='|' read -r locked wait status; do
    (
      lists_locked=$locked stand_ins 0 none
      BSPLINE_APT_LOCK_WAIT=$wait in_lib install_packages foo
      expect_status "$status" $? "the lists locked for $locked updates, waiting $wait s"
      expect_line "$out" "  Waiting for the package lists' lock: $held" \
        "the lists locked for $locked updates: whom it waits for, once" '/Waiting for the package/p'
      if [ "$status" -eq 0 ]; then
        [ "$(grep -c ' update ' "$calls")" -eq $((locked + 1)) ] ||
          {
            echo "FAIL: $((locked + 1)) updates expected, apt-get was called:"
            cat "$calls"
            fail=1
          }
        expect_in "$out" "Installed them in"
      else
        expect_in "$err" "E: $held"
        expect_in "$err" "Installing the packages failed."
      fi
      exit "$fail"
    ) || fail=1
  done <<'EOF'
2|600|0
1000|1|1
EOF
}

# package_installed against dpkg's own reading of a small database: only a package whose
# status is "install ok installed" is there; a purged one, one removed but for its
# configuration files and one half installed are not.
# shellcheck disable=SC2317 # run by name, by run_case
case_package_installed_reads_the_status() {
  local dpkg="$scratch/dpkg" package wanted
  mkdir -p "$dpkg/info" "$dpkg/updates"
  printf 'Package: %s\nStatus: %s\nArchitecture: all\nVersion: 1\n\n' \
    kept 'install ok installed' purged 'purge ok not-installed' \
    removed 'deinstall ok config-files' half 'install reinstreq half-installed' >"$dpkg/status"
  stand_in dpkg-query "exec $(type -P dpkg-query) --admindir=$dpkg \"\$@\""
  for package in kept purged removed half absent; do
    wanted=1
    [ "$package" = kept ] && wanted=0
    PATH="$scratch/bin:$PATH" in_lib package_installed "$package"
    expect_status "$wanted" $? "package_installed $package"
  done
}

# shellcheck disable=SC2317 # run by name, by run_case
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

# shellcheck disable=SC2317 # run by name, by run_case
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

# shellcheck disable=SC2317 # run by name, by run_case
case_with_display_says_it_is_invisible() {
  command -v Xvfb >/dev/null || skip "needs Xvfb"
  mkdir -p "$scratch/tmp"
  TMPDIR="$scratch/tmp" env -u DISPLAY "$repo/scripts/with_display.sh" sh -c 'exit 3' \
    </dev/null >"$scratch/out" 2>"$scratch/err"
  expect_status 3 $? "the command's own status"
  expect_in "$scratch/err" "that shows nothing on screen; Ctrl+C"
  expect_lines 0 <(ls -A "$scratch/tmp") "files left in TMPDIR"
}

# shellcheck disable=SC2317 # run by name, by run_case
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

# apt itself waits for the real dpkg lock and says whom for: held until apt says it waits,
# then freed; and held on, apt gives up once BSPLINE_APT_LOCK_WAIT has passed. Other installs
# on the machine use the same lock: each wait here has a limit, and names the lock's holder
# as it begins and, if it runs out, as it fails.
# shellcheck disable=SC2317 # run by name, by run_case
case_real_lock() {
  [ "$(id -u)" -eq 0 ] || skip "needs root, to hold dpkg's lock"
  command -v python3 >/dev/null || skip "needs python3"
  local limit=120
  mkfifo "$scratch/release"
  # Holds dpkg's front-end lock as apt does (fcntl) until a line comes on the fifo; waits for
  # another holder $limit seconds at most, saying on stderr whom it waits for (from
  # /proc/locks, whose lines name the holder's process and the file's inode).
  python3 -c 'import fcntl, os, sys, time
path = "/var/lib/dpkg/lock-frontend"
f = open(path, "w")
end = time.monotonic() + int(sys.argv[1])
said = False
while True:
    try:
        fcntl.lockf(f, fcntl.LOCK_EX | fcntl.LOCK_NB)
        break
    except OSError:
        if not said:
            st = os.fstat(f.fileno())
            place = "%02x:%02x:%d" % (os.major(st.st_dev), os.minor(st.st_dev), st.st_ino)
            pids = [l.split()[4] for l in open("/proc/locks")
                    if "->" not in l and l.split()[5] == place]
            names = []
            for pid in pids:
                try:
                    names.append(pid + " (" + open("/proc/" + pid + "/comm").read().strip() + ")")
                except OSError:
                    names.append(pid)
            print("waiting at most", sys.argv[1], "s for", path + ", held by",
                  ", ".join(names) or "a process gone since", file=sys.stderr, flush=True)
            said = True
        if time.monotonic() > end:
            print("busy", flush=True)
            sys.exit(1)
        time.sleep(0.5)
print("held", flush=True)
sys.stdin.readline()' "$limit" <"$scratch/release" >"$scratch/held" &
  local holder=$!
  exec 3>"$scratch/release"
  wait_for "the lock to be held" grep -q 'held\|busy' "$scratch/held"
  if grep -q busy "$scratch/held"; then
    echo "FAIL: another held dpkg's lock for $limit s: $(lslocks -n -o PID,COMMAND,PATH |
      grep /var/lib/dpkg/lock-frontend)"
    fail=1
    return
  fi
  BSPLINE_APT_LOCK_WAIT=1 in_lib apt_get install -y -q --no-install-recommends bash
  expect_status 100 $? "with the lock held past the limit"
  expect_in "$out" "Waiting for cache lock: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process $holder (python3)"
  # Installing what is already installed changes nothing.
  rm -f "$scratch/out"
  # Without the fifo's writing end: the holder lets go once this case has gone, whatever happened.
  (exec 3>&- && BSPLINE_APT_LOCK_WAIT=$limit in_lib apt_get install -y -q --no-install-recommends bash) &
  local apt=$!
  wait_for "apt to wait for the lock" grep -q "^Waiting for cache lock" "$scratch/out"
  echo >&3
  exec 3>&-
  wait "$apt"
  expect_status 0 $? "once the lock is freed (another may have taken it: $(grep '^Waiting for cache lock' "$scratch/out" | tail -n 1))"
  wait "$holder"
}

run_case "$@"
