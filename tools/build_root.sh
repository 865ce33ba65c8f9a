#!/bin/sh
# The package built as a build daemon builds it: from its source package, in
# a root of SUITE for ARCH that holds the build's dependencies and nothing
# the build doesn't ask for, with the suite at build time. The root is made
# once by mmdebstrap (from this machine's apt sources where they name the
# suite), kept in CACHE, and unpacked afresh for each build; a foreign ARCH
# runs under qemu-user through binfmt_misc, as on a porter's machine. As root
# it is entered with chroot; another user enters it in a user namespace. The
# .changes, the .dsc and the .deb land in OUT, with the build's log. Where
# ARCH is this machine's own, the root's lintian checks what it built.
# Usage: build_root.sh SOURCE-TREE SUITE ARCH CACHE OUT [MMDEBSTRAP-OPTION...]
set -eu
. "$(dirname "$0")/project.sh"
src=$(cd "$1" && pwd)
suite=$2
arch=$3
cache=$4
out=$5
shift 5
tarball=$cache/$suite-$arch-buildd.tar
# The build's dependencies, from debian/control; lintian comes along where
# the root is the build machine's own architecture, to check what it built.
deps=$(sed -n '/^Build-Depends:/,/^[A-Z][-A-Za-z]*:/p' "$src/debian/control" | sed \
  -e 's/^Build-Depends://' -e '/^[A-Z][-A-Za-z]*:/d' -e 's/([^)]*)//g' -e 's/<[^>]*>//g' |
  tr ',' '\n' | awk 'NF {print $1}' | sed 's/^debhelper-compat$/debhelper/' | paste -sd, -)
if [ "$arch" = "$(dpkg --print-architecture)" ]; then deps=$deps,lintian; fi
if [ ! -s "$tarball" ]; then
  mkdir -p "$cache"
  set -- "$@" --quiet --variant=buildd --architectures="$arch" --include="$deps" \
    "$suite" "$cache/part-$suite-$arch.tar"
  # shellcheck disable=SC2046 # file names, a word each
  set -- "$@" $(suite_sources "$suite")
  mmdebstrap "$@"
  mv "$cache/part-$suite-$arch.tar" "$tarball"
fi

work=$(mktemp -d)
root=$work/root
mkdir -p "$root" "$out"
tar -C "$root" --exclude='./dev/*' -xf "$tarball"
"$(dirname "$0")/copy_tree.sh" "$src" "$root/build/console-programs-it"
# The root's /proc and /dev, for the suite's terminals and devices. As root
# they are mounted here, a slave of the machine's /dev so that unmounting them
# stays here, and unmounted before anything is removed (a chroot of its own,
# as on a porter's machine, may not give unshare a root to make private);
# another user mounts them in a user namespace, where they go with it.
if [ "$(id -u)" = 0 ]; then
  # A process of the build that outlives it keeps them busy: umount says so,
  # and the root stays, rather than be removed with them mounted.
  trap 'umount -R "$root/dev" "$root/proc" && rm -rf --one-file-system "$work"' EXIT
  mount -t proc proc "$root/proc"
  mount --rbind /dev "$root/dev"
  mount --make-rslave "$root/dev"
  in_root() { chroot "$root" sh -c "$1"; }
else
  trap 'rm -rf --one-file-system "$work"' EXIT
  in_root() {
    unshare --map-root-user --mount --pid --fork sh -c \
      'mount -t proc proc "$0/proc" && mount --rbind /dev "$0/dev" && exec chroot "$0" sh -c "$1"' \
      "$root" "$1"
  }
fi
rc=0
in_root 'cd /build/console-programs-it && dpkg-buildpackage -us -uc' >"$out/build.log" 2>&1 || rc=$?
cp "$root/build/"*.changes "$root/build/"*.buildinfo "$root/build/"*.dsc "$root/build/"*.deb \
  "$root/build/"*.tar.* "$out/" 2>/dev/null || true
if [ "$rc" != 0 ]; then
  tail -n 40 "$out/build.log" >&2
  exit "$rc"
fi
grep -q '^100% tests passed' "$out/build.log" || { echo "the build ran no test" >&2; exit 1; }
if [ "$arch" = "$(dpkg --print-architecture)" ]; then
  # Its own lintian, as a user, on the .changes, which names the .dsc and the
  # .deb files.
  in_root 'cd /build &&
    setpriv --reuid=65534 --regid=65534 --clear-groups env HOME=/tmp \
      sh console-programs-it/tools/lintian.sh console-programs-it_*.changes'
fi
