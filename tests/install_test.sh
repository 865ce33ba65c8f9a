#!/bin/sh
# `cmake --install` into a scratch prefix puts the three programs in bin/,
# their English manual pages in share/man/man1/ and the Italian ones in
# share/man/it/man1/, and the installed programs pass the transcripts.
# Usage: install_test.sh BUILD-TREE TRANSCRIPT-TESTS
set -eu
. "$(dirname "$0")/expect.sh"
build=$1
transcripts=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
for p in scorecheck tilltally evenlist; do
  for f in bin/$p share/man/man1/$p.1 share/man/it/man1/$p.1; do
    expect_file "installed" "$prefix/$f"
  done
  [ -x "$prefix/bin/$p" ] || { echo "bin/$p: expected a program, got a file that can't be run" >&2; exit 1; }
done
PROGRAMS=$prefix/bin "$transcripts" --gtest_brief=1 >"$prefix/log" 2>&1 ||
  { cat "$prefix/log" >&2; exit 1; }
