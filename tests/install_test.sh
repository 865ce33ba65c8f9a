#!/bin/sh
# `cmake --install` into a scratch prefix puts the three programs in bin/,
# their English manual pages in share/man/man1/ and the Italian ones in
# share/man/it/man1/, and the installed programs run.
set -eu
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
for p in scorecheck tilltally evenlist; do
  for f in bin/$p share/man/man1/$p.1 share/man/it/man1/$p.1; do
    test -f "$prefix/$f" || { echo "missing $f" >&2; exit 1; }
  done
  test -x "$prefix/bin/$p" || { echo "bin/$p cannot be run" >&2; exit 1; }
done
out=$(printf '3 1\n' | "$prefix/bin/scorecheck")
test "$out" = "$(printf 'inserisci le reti della squarda in casa\ninserisci le reti della squadra ospite\nvince la squadra di casa')"
