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
# The apt-get stand-in logs each call to $calls, fails for the lock $locked_times times, and
# plans three packages, 12 MB to download.
stand_ins() {
  bin="$scratch/bin"
  calls="$scratch/apt-calls"
  mkdir -p "$bin"
  : >"$calls"
  stand_in id "[ \"\$1\" = -u ] && { echo $1; exit 0; }" 'exec /usr/bin/id "$@"'
  stand_in dpkg-query 'exit 1'
  cat >"$bin/apt-get" <<EOF
#!/bin/bash
echo "\$*" >>"$calls"
if [ "\$(grep -c . "$calls")" -le "\${locked_times:-0}" ]; then
  echo "E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 4242 (apt-get)" >&2
  echo "E: Unable to acquire the dpkg frontend lock (/var/lib/dpkg/lock-frontend), is another process using it?" >&2
  exit 100
fi
case "\$*" in
  *-s\ install*) printf 'Inst a (1 x)\nInst b (1 x)\nInst c (1 x)\n' ;;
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
  for tool in bash sh cat rm mktemp grep sleep awk env sed head tr dirname true wc; do
    ln -sf "$(type -P "$tool")" "$tools/$tool"
  done
  export PATH="$bin:$tools" locked_times="${locked_times:-0}"
}

# in_lib COMMAND...: runs COMMAND in a shell that has sourced lib.sh, with the stand-ins;
# its output goes to $out and $err.
in_lib() {
  out="$scratch/out" err="$scratch/err"
  (. "$repo/scripts/lib.sh" && "$@") </dev/null >"$out" 2>"$err"
}

case_without_rights_names_the_packages() {
  local sudo
  for sudo in none refuses; do
    (
      stand_ins 1000 "$sudo"
      in_lib install_packages foo bar
      expect_status 1 $? "sudo: $sudo"
      expect_in "$err" "These Debian packages are missing: foo bar"
      expect_in "$err" "sudo apt-get install --no-install-recommends foo bar"
      expect_lines 0 "$calls" "apt-get calls with sudo: $sudo"
      exit "$fail"
    ) || fail=1
  done
}

case_installs_and_says_how_much() {
  local uid
  for uid in 0 1000; do
    (
      stand_ins "$uid" lets_in
      in_lib install_packages foo bar
      expect_status 0 $? "uid $uid"
      expect_in "$out" "apt will add 3 packages for them, downloading 12.0 MB."
      expect_in "$calls" "update -q"
      expect_in "$calls" "install -y -q --no-install-recommends foo bar"
      exit "$fail"
    ) || fail=1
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
  in_lib eval 'apt_etc='"$etc"'; source_apt '"$scratch/apt"' &&
    printf "%s\n" "${source_apt_options[@]}"'
  expect_status 0 $? "source_apt"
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
  # dpkg owns appstream's entry, and nothing else here.
  stand_in dpkg 'case "$2" in */50appstream) exit 0 ;; esac' 'exit 1'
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

run_case "$@"
