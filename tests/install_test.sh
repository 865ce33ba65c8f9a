#!/bin/sh
# `cmake --install` into a scratch prefix puts the three programs in bin/ and
# their manual pages in share/man/man1/, and the installed programs run.
set -eu
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
for p in scorecheck tilltally evenlist; do
  test -x "$prefix/bin/$p" || { echo "missing bin/$p" >&2; exit 1; }
  test -f "$prefix/share/man/man1/$p.1" || { echo "missing share/man/man1/$p.1" >&2; exit 1; }
done
out=$(printf '3 1\n' | "$prefix/bin/scorecheck")
test "$out" = "$(printf 'inserisci le reti della squarda in casa\ninserisci le reti della squadra ospite\nvince la squadra di casa')"
