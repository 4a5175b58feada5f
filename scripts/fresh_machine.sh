#!/usr/bin/env bash
# Proves the project from nothing: makes a minimal Debian root file system (the base system and
# nothing else), puts a clean clone of this checkout in it with ../shared beside it as CI has
# it, and runs CI there as root, with no display and no standard input. Prints the time taken
# and the test counts. Usage (as root): scripts/fresh_machine.sh bookworm|trixie
# Not called by .ci/run, which it runs. Needs mmdebstrap and network access to the Debian
# mirror that this machine's apt sources name.
set -euo pipefail
# The whole script is read before any of it runs (main below), so that editing it during a
# run cannot change what the run does.
main() {
  cd "$(dirname "$0")/.."
  . scripts/lib.sh

  suite="${1:-}"
  case "$suite" in
    bookworm | trixie) ;;
    *)
      echo "usage: $0 bookworm|trixie" >&2
      exit 2
      ;;
  esac
  [ "$(id -u)" -eq 0 ] || { echo "$0: run it as root (it mounts and chroots)" >&2; exit 1; }
  [ -d ../shared ] || { echo "$0: ../shared is missing" >&2; exit 1; }
  install_packages mmdebstrap git

  # The mirrors this machine's apt sources use, for the main archive and for security updates.
  archive=$(apt_mirror debian)
  security=$(apt_mirror debian-security)
  [ -n "$archive" ] || { echo "$0: no Debian mirror in this machine's apt sources" >&2; exit 1; }
  sources=("deb $archive $suite main" "deb $archive $suite-updates main")
  [ -n "$security" ] && sources+=("deb $security $suite-security main")

  root=$(mktemp -d "/tmp/fresh-$suite.XXXXXX")
  log="$root.log"
  mounted=()
  cleanup() {
    local target
    for target in "${mounted[@]}"; do
      umount --recursive "$target" 2>/dev/null || umount --recursive --lazy "$target" 2>/dev/null ||
        true
    done
    # Deleting the tree while the host's /dev, /proc or /sys is bound inside it would delete the
    # host's own files: remove it only once nothing is mounted below it, and never across into
    # another file system.
    if findmnt --raw --noheadings --output TARGET | grep -q "^$root/"; then
      echo "$0: still mounted below $root; left in place" >&2
    else
      rm -rf --one-file-system "$root"
    fi
  }
  trap cleanup EXIT

  start=$(date +%s)
  echo "== $suite: minimal root file system in $root"
  mmdebstrap --quiet --variant=minbase "$suite" "$root" "${sources[@]}"
  base_packages=$(chroot "$root" dpkg-query -W | wc -l)
  base_disk=$(du -sm --one-file-system "$root" | cut -f1)
  cp /etc/resolv.conf "$root/etc/resolv.conf"
  mkdir -p "$root/work"
  git clone --quiet . "$root/work/main"
  cp -r ../shared "$root/work/shared"
  chmod -R a-w "$root/work/shared"
  for dir in proc sys dev; do
    mount --rbind "/$dir" "$root/$dir"
    mounted+=("$root/$dir")
    mount --make-rslave "$root/$dir"
  done
  made=$(date +%s)

  # What start.sh alone would add, as apt reckons it (the run below installs everything).
  chroot "$root" apt-get update -qq
  mapfile -t run_packages < <(scripts/deps.sh --list run)
  viewer_only=$({ chroot "$root" apt-get install --assume-no --no-install-recommends \
    "${run_packages[@]}" 2>/dev/null || true; } | grep -E 'newly installed|additional disk' |
    tr '\n' ' ')

  echo "== $suite: CI (output in $log)"
  status=0
  env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
    LANG=C.UTF-8 CI=true chroot "$root" bash -c 'cd /work/main && bash .ci/run' \
    </dev/null >"$log" 2>&1 || status=$?
  end=$(date +%s)

  echo "== $suite: CI exited with $status"
  echo "root file system: $((made - start)) s; CI: $((end - made)) s; in all: $((end - start)) s"
  work_disk=$(du -sm --one-file-system "$root/work" | cut -f1)
  system_disk=$(($(du -sm --one-file-system "$root" | cut -f1) - work_disk))
  echo "cores: $(nproc); packages: $(($(chroot "$root" dpkg-query -W | wc -l) - base_packages))" \
    "installed on a base of $base_packages; disk: $((system_disk - base_disk)) MiB of packages" \
    "on a base of $base_disk MiB, and $work_disk MiB of checkout and build trees"
  echo "start.sh alone would install: $viewer_only"
  grep -E '^(== |-- |[0-9]+% tests passed|[0-9]+ passed, [0-9]+ failed)' "$log" || true
  if [ "$status" -ne 0 ]; then
    echo "-- last lines of the log:"
    tail -n 40 "$log"
  fi
  exit "$status"
}

main "$@"
