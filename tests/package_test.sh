#!/bin/sh
# `cpack -G DEB` makes a Debian package that holds the three programs and
# their manual pages.
set -eu
build=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" >/dev/null
deb=$(ls "$out"/*.deb)
contents=$(dpkg-deb -c "$deb" | awk '{print $NF}')
for p in scorecheck tilltally evenlist; do
  echo "$contents" | grep -qx "./usr/bin/$p" || { echo "$deb lacks usr/bin/$p" >&2; exit 1; }
  echo "$contents" | grep -qx "./usr/share/man/man1/$p.1" ||
    { echo "$deb lacks usr/share/man/man1/$p.1" >&2; exit 1; }
done
dpkg-deb -f "$deb" Package | grep -qx console-programs-it
