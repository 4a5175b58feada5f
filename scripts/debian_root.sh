# shellcheck shell=bash
# Minimal Debian root file systems, of this machine's architecture or another under emulation,
# and their removal: for building the package for arm64 (build_package.sh) and for CI's
# stages. Source it; it only defines functions. Each script that makes one runs in a mount namespace of its own
# (own_mount_namespace), so that whatever it binds into a root goes when it ends, whatever
# happened, and nothing stays mounted on the machine.
. "$(dirname "${BASH_SOURCE[0]}")/apt_sources.sh"

# own_mount_namespace SCRIPT ARG...: runs SCRIPT ARG... in a mount namespace of its own (mounts
# made there are the namespace's alone) and exits with its status, unless this shell is already
# SCRIPT in one. Only root may mount and chroot: anyone else is told so, and it exits.
own_mount_namespace() {
  [ "$(id -u)" -eq 0 ] || {
    echo "$0: run it as root (it mounts and chroots)" >&2
    exit 1
  }
  [ -n "${BSPLINE_OWN_MOUNTS:-}" ] && return 0
  BSPLINE_OWN_MOUNTS=1 exec unshare --mount --propagation private -- bash "$@"
}

# make_debian_root SUITE ARCH ROOT [MMDEBSTRAP_OPTION...]: a minimal Debian (minbase) of the
# release SUITE for ARCH in ROOT, with apt sources (deb822) from the mirrors this machine uses,
# this machine's name servers (mmdebstrap copies them in), and /proc, /sys and /dev bound in for
# the programs run inside.
make_debian_root() {
  local suite="$1" arch="$2" root="$3" sources dir
  shift 3
  sources=$(debian_sources "$suite") || return 1
  # From standard input ("-"), mmdebstrap writes the sources as 0000main.sources: that sorts
  # before any name a script might choose, the order in which a conflicting entry breaks apt.
  mmdebstrap --quiet --variant=minbase --arch="$arch" "$@" "$suite" "$root" - <<<"$sources" ||
    return 1
  # The certificate authorities this machine adds to Debian's (a proxy's, say), for the
  # ca-certificates package to take in once something inside installs it, as npm needs.
  if [ -d /usr/local/share/ca-certificates ]; then
    mkdir -p "$root/usr/local/share/ca-certificates"
    cp -r /usr/local/share/ca-certificates/. "$root/usr/local/share/ca-certificates/"
  fi
  # The root a mount point of its own, so that a program inside may make its mounts private
  # (unshare --propagation private, as CI does for its /tmp).
  mount --bind "$root" "$root"
  for dir in proc sys dev; do
    mount --rbind "/$dir" "$root/$dir"
    mount --make-rslave "$root/$dir"
  done
}

# enable_emulation ARCH: lets the kernel run ARCH's programs through qemu, unless this machine
# is ARCH. Installing qemu-user-static registers it with the kernel's binfmt_misc; where that
# was not mounted then (in a container, say), it is mounted and the registration made now.
# Debian 12 keeps the format in update-binfmts' database; Debian 13 only in binfmt.d, for
# systemd-binfmt, which a chroot or container does not run, so its line goes to the kernel as
# it stands.
enable_emulation() {
  [ "$(dpkg --print-architecture)" = "$1" ] && return 0
  local qemu
  case "$1" in
    arm64) qemu="qemu-aarch64" ;;
    *) qemu="qemu-$1" ;;
  esac
  mountpoint -q /proc/sys/fs/binfmt_misc ||
    mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc
  # The kernel keeps a format registered by another run, which mounting shows: registering it
  # twice is refused.
  [ -e "/proc/sys/fs/binfmt_misc/$qemu" ] && return 0
  if [ -e "/var/lib/binfmts/$qemu" ]; then
    update-binfmts --enable "$qemu"
  else
    grep -v '^#' "/usr/lib/binfmt.d/$qemu.conf" >/proc/sys/fs/binfmt_misc/register
  fi
}

# remove_root DIR: unmounts what is mounted below DIR, then removes DIR, never across into
# another file system: deleting it while the host's /dev, /proc or /sys is bound inside would
# delete the host's own files. Where something stays mounted, DIR is left in place, and that
# said.
remove_root() {
  local target
  [ -e "$1" ] || return 0
  findmnt --raw --noheadings --output TARGET | grep -E "^$1(/|\$)" | sort -r |
    while IFS= read -r target; do
      umount --recursive "$target" 2>/dev/null ||
        umount --recursive --lazy "$target" 2>/dev/null || true
    done
  if findmnt --raw --noheadings --output TARGET | grep -qE "^$1(/|\$)"; then
    echo "$0: still mounted below $1; left in place" >&2
    return 1
  fi
  rm -rf --one-file-system "$1"
}
