#!/bin/sh
# Debian's as-installed tests (debian/tests) of a built package, run by
# autopkgtest in a throwaway root: a minimal root of SUITE (bookworm unless
# named) made once by mmdebstrap, from this machine's own apt sources where
# they name the suite, kept in CACHE, and unpacked afresh for each run. As
# root it is entered with chroot; another user enters it with unshare, which
# needs the user's range in /etc/subuid.
# Usage: autopkgtest.sh SOURCE-TREE DEB CACHE [SUITE]
set -eu
. "$(dirname "$0")/project.sh"
src=$(cd "$1" && pwd)
deb=$2
cache=$3
suite=${4:-bookworm}
tarball=$cache/$suite-minbase.tar
if [ ! -s "$tarball" ]; then
  mkdir -p "$cache"
  # shellcheck disable=SC2046 # file names, a word each
  set -- $(suite_sources "$suite")
  # man-db for the pages' tests; apt-utils and dpkg-dev, which autopkgtest
  # needs to hand the package to apt and to read the source tree.
  mmdebstrap --quiet --variant=minbase --include=man-db,apt-utils,dpkg-dev "$suite" \
    "$cache/part-$suite.tar" "$@"
  mv "$cache/part-$suite.tar" "$tarball"
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The tests need debian/ alone, not the build trees beside it; they test
# the package, and need nothing built in the tree.
mkdir "$work/tree"
cp -R "$src/debian" "$work/tree/"
if [ "$(id -u)" = 0 ]; then
  mkdir "$work/root"
  tar -C "$work/root" -xf "$tarball"
  set -- chroot "$work/root"
else
  set -- unshare --tarball "$tarball"
fi
rc=0
autopkgtest --quiet "$deb" "$work/tree/" -- "$@" >"$work/log" 2>&1 || rc=$?
cat "$work/log"
exit "$rc"
