#!/usr/bin/env bash
# Proves the project from nothing: makes a minimal Debian root file system (the base system and
# sudo), with its apt sources as a deb822 file naming its keyring, as Debian 13 and container
# images have them. In it, as users meet the project:
#   - a user whom sudo lets in for nothing runs start.sh, and is told what to install;
#   - a user with password-less sudo runs the README's two commands, with DISPLAY set to an
#     Xvfb that this script starts: start.sh must open the viewer's window, test.sh must pass;
#   - then, in a clean clone with ../shared beside it as CI has it, CI runs as root with no
#     display and no standard input, and must leave /etc/apt as it was.
# Prints the time taken and the test counts. Usage (as root): fresh_machine.sh bookworm|trixie
# Needs mmdebstrap and network access to the Debian
# mirror that this machine's apt sources name.
# Run by a maintainer, by hand, before a change to the set-up lands.
set -euo pipefail
# The whole script is read before any of it runs (main below), so that editing it during a
# run cannot change what the run does.
main() {
  cd "$(dirname "$0")/.."
  . scripts/debian_root.sh

  suite="${1:-}"
  case "$suite" in
    bookworm | trixie) ;;
    *)
      echo "usage: $0 bookworm|trixie" >&2
      exit 2
      ;;
  esac
  own_mount_namespace "$PWD/.ci/fresh_machine.sh" "$@"
  [ -d ../shared ] || {
    echo "$0: ../shared is missing" >&2
    exit 1
  }
  ./scripts/deps.sh fresh

  debian_sources "$suite" >/dev/null || exit 1
  root=$(mktemp -d "/tmp/fresh-$suite.XXXXXX")
  logs="$root.logs" # kept only when something failed
  log="$logs/ci.log"
  mkdir -p "$logs" "$root.display"
  xvfb="" status=1
  # shellcheck disable=SC2317 # run by the EXIT trap
  cleanup() {
    [ -n "$xvfb" ] && { kill "$xvfb" 2>/dev/null || true; }
    rm -rf "$root.display"
    if [ "$status" -eq 0 ]; then
      rm -rf "$logs"
    else
      echo "The logs are in $logs."
    fi
    remove_root "$root" || true
  }
  trap cleanup EXIT

  start=$(date +%s)
  echo "== $suite: minimal root file system in $root"
  make_debian_root "$suite" "$(dpkg --print-architecture)" "$root" --include=sudo
  ls "$root/etc/apt/sources.list.d"
  base_packages=$(chroot "$root" dpkg-query -W | wc -l)
  base_disk=$(du -sm --one-file-system "$root" | cut -f1)
  git clone --quiet . "$root/work/main"
  cp -r ../shared "$root/work/shared"
  chmod -R a-w "$root/work/shared"
  made=$(date +%s)

  # What start.sh alone would add, as apt reckons it (the run below installs everything).
  chroot "$root" apt-get update -qq
  mapfile -t run_packages < <(scripts/deps.sh --list run)
  viewer_only=$({ chroot "$root" apt-get install --assume-no --no-install-recommends \
    "${run_packages[@]}" 2>/dev/null || true; } | grep -E 'newly installed|additional disk' |
    tr '\n' ' ')

  status=0 ci_status=0
  chroot "$root" bash -c '. /work/main/.ci/apt_audit.sh && etc_apt_fingerprint' >"$root/apt-before"
  users
  local users_done
  users_done=$(date +%s)
  echo "== $suite: CI"
  env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
    LANG=C.UTF-8 CI=true chroot "$root" bash -c 'cd /work/main && bash .ci/run' \
    </dev/null >"$log" 2>&1 || ci_status=$?
  end=$(date +%s)

  echo "== $suite: CI exited with $ci_status"
  [ "$ci_status" -eq 0 ] || status=$ci_status
  local changes
  changes=$(chroot "$root" bash -c '. /work/main/.ci/apt_audit.sh && etc_apt_changes /apt-before')
  if [ -z "$changes" ]; then
    echo "ok: /etc/apt unchanged by all of it ($(grep -c . "$root/apt-before") files, and" \
      "those of packages installed)"
  else
    printf 'FAIL: /etc/apt changed:\n%s\n' "$changes"
    status=1
  fi
  echo "root file system: $((made - start)) s; the users' runs: $((users_done - made)) s; CI:" \
    "$((end - users_done)) s; in all: $((end - start)) s"
  work_disk=$(du -sm --one-file-system "$root/work" | cut -f1)
  system_disk=$(($(du -sm --one-file-system "$root" | cut -f1) - work_disk))
  echo "cores: $(nproc); packages: $(($(chroot "$root" dpkg-query -W | wc -l) - base_packages))" \
    "installed on a base of $base_packages; disk: $((system_disk - base_disk)) MiB of packages" \
    "on a base of $base_disk MiB, and $work_disk MiB of checkout and build trees"
  echo "start.sh alone would install: $viewer_only"
  # The stages, their steps' times and counts, and the stages' table at the end (its rows
  # indented).
  grep -E '^(== |-- |note: |FAIL: |/etc/apt |/tmp: |=+ .* in [0-9.]+s|[0-9]+% tests passed|[0-9]+ passed, [0-9]+ failed|  [^ ].* [0-9]+ s$)' \
    "$log" || true
  if [ "$ci_status" -ne 0 ]; then
    echo "-- last lines of the log:"
    tail -n 40 "$log"
  fi
  exit "$status"
}

# as_user USER COMMAND: runs COMMAND in USER's clone of the project inside the root, with a
# bare environment (and DISPLAY, when set), no terminal and no standard input.
as_user() {
  env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="/home/$1" USER="$1" LOGNAME="$1" \
    LANG=C.UTF-8 ${DISPLAY:+DISPLAY=$DISPLAY} \
    "$(command -v chroot)" \
    --userspec="$(chroot "$root" id -u "$1"):$(chroot "$root" id -g "$1")" "$root" \
    bash -c "cd ~/bspline_viewer && $2" </dev/null
}

# quote LOG PATTERN: the lines of LOG that match PATTERN, indented as what a user saw.
quote() {
  { grep -E "$2" "$1" || true; } | sed 's/^/   | /'
}

# users: the README's commands as the two kinds of user run them. Sets status on a failure.
users() {
  local user
  for user in guest learner; do
    chroot "$root" useradd --create-home --shell /bin/bash "$user"
    git clone --quiet . "$root/home/$user/bspline_viewer"
    chroot "$root" chown -R "$user:$user" "/home/$user/bspline_viewer"
  done
  echo 'learner ALL=(ALL) NOPASSWD: ALL' >"$root/etc/sudoers.d/learner"
  chmod 0440 "$root/etc/sudoers.d/learner"

  echo "== $suite: start.sh as a user whom sudo does not let in"
  local guest_status=0
  as_user guest ./scripts/start.sh >"$logs/guest.log" 2>&1 || guest_status=$?
  quote "$logs/guest.log" .
  if [ "$guest_status" -eq 1 ] &&
    grep -q '^  sudo apt-get install --no-install-recommends g++ ' "$logs/guest.log"; then
    echo "ok: it named the packages and the command, and exited 1"
  else
    echo "FAIL: exit status $guest_status, or no install command given"
    status=1
  fi

  # An X server on this machine, reached from inside the root through its socket.
  local fifo="$root.display/fifo" number
  mkfifo "$fifo"
  # -noreset, as in with_display.sh: a reset as one client leaves drops another still connecting.
  Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >"$logs/xvfb.log" 2>&1 &
  xvfb=$!
  read -r number <"$fifo"
  mkdir -p "$root/tmp/.X11-unix"
  mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"
  local DISPLAY=":$number"

  echo "== $suite: start.sh as a user with password-less sudo, on DISPLAY=$DISPLAY"
  local started=$SECONDS starter window=""
  as_user learner ./scripts/start.sh >"$logs/start.log" 2>&1 &
  starter=$!
  while [ $((SECONDS - started)) -lt 1800 ] && kill -0 "$starter" 2>/dev/null; do
    window=$(DISPLAY=$DISPLAY xdotool search --name '^Clamped B-Spline Curve' 2>/dev/null |
      head -n 1) && [ -n "$window" ] && break
    sleep 1
  done
  quote "$logs/start.log" '^(Missing|apt will|  [0-9]+ s:|  Waiting for cache lock|Installed)'
  if [ -n "$window" ]; then
    echo "ok: after $((SECONDS - started)) s the viewer's window is open:" \
      "\"$(DISPLAY=$DISPLAY xdotool getwindowname "$window")\""
    DISPLAY=$DISPLAY xdotool windowkill "$window"
  else
    echo "FAIL: no window; start.sh said:"
    tail -n 30 "$logs/start.log"
    status=1
  fi
  wait "$starter" 2>/dev/null || true

  echo "== $suite: test.sh as that user, on DISPLAY=$DISPLAY"
  local test_status=0
  started=$SECONDS
  as_user learner ./scripts/test.sh >"$logs/test.log" 2>&1 || test_status=$?
  quote "$logs/test.log" '^(Missing|apt will|Installed|== |[0-9]+% tests passed)'
  if [ "$test_status" -eq 0 ]; then
    echo "ok: test.sh passed in $((SECONDS - started)) s"
  else
    echo "FAIL: test.sh exited with $test_status:"
    tail -n 40 "$logs/test.log"
    status=1
  fi
  # CI below starts X servers of its own inside the root: they must not share this socket folder
  # with this machine's, where one would unlink another's socket; and the root is left without
  # one, as it was made.
  kill "$xvfb" 2>/dev/null || true
  umount "$root/tmp/.X11-unix"
  rmdir "$root/tmp/.X11-unix"
}

main "$@"
