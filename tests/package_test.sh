#!/bin/sh
# The Debian package, built by dpkg-buildpackage in two copies
# of the tree at different paths, with different umasks, time zones and
# locales, the first running the suite and the second not (nocheck): the two
# .deb files are identical; lintian, at every level, finds nothing that isn't
# overridden; autopkgtest passes on the installed package; its programs need the C library alone, are hardened, and run from
# the package's files; and every manual page in it renders without a warning,
# the Italian ones for an Italian reader.
set -eu
src=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

copy() { # folder
  "$here/copy_tree.sh" "$src" "$1/console-programs-it"
}
build() { # folder, umask, TZ, LC_ALL, DEB_BUILD_OPTIONS
  copy "$1"
  (cd "$1/console-programs-it" && umask "$2" && TZ=$3 LC_ALL=$4 DEB_BUILD_OPTIONS=$5 \
    dpkg-buildpackage -us -uc -b >"$1/build.log" 2>&1) ||
    { tail -n 30 "$1/build.log" >&2; exit 1; }
}
build "$work/a" 022 UTC C.UTF-8 ""
build "$work/second/copy/elsewhere" 002 Europe/Rome C nocheck
grep -q '^100% tests passed' "$work/a/build.log" || { echo "the build ran no test" >&2; exit 1; }
if grep -q 'tests passed' "$work/second/copy/elsewhere/build.log"; then
  echo "the nocheck build ran the tests" >&2
  exit 1
fi
deb=$work/a/console-programs-it_1.0.0_amd64.deb
cmp "$deb" "$work/second/copy/elsewhere/console-programs-it_1.0.0_amd64.deb" ||
  { echo "the two builds differ" >&2; exit 1; }

# lintian on the binary package and on the source.
copy "$work/source"
(cd "$work/source" && dpkg-source --build console-programs-it >/dev/null)
"$here/lintian.sh" "$work/a/console-programs-it_1.0.0_amd64.changes" \
  "$work/source/console-programs-it_1.0.0.dsc"

"$here/autopkgtest.sh" "$src" "$deb" "$src/build/roots"

depends=$(dpkg-deb -f "$deb" Depends)
echo "$depends" | grep -Eqx 'libc6 \(>= [0-9.]+\)' || { echo "Depends: $depends" >&2; exit 1; }

root=$work/unpacked
dpkg-deb -x "$deb" "$root"
# Both READMEs, where Debian users look first (compressed, as they are long).
for f in README.md README.it.md; do
  [ -s "$root/usr/share/doc/console-programs-it/$f.gz" ] || { echo "the package lacks $f" >&2; exit 1; }
done
"$here/linkage_test.sh" dynamic "$root/usr/bin/scorecheck" "$root/usr/bin/tilltally" \
  "$root/usr/bin/evenlist"
for p in scorecheck tilltally evenlist; do
  # No call in the programs needs a fortified variant (the binary package's
  # lintian overrides say why), and Debian 12's compiler has no control-flow
  # protection to give.
  "$here/hardening_check.sh" --nofortify --nocfprotection "$root/usr/bin/$p"
done
out=$(printf '3 1\n' | "$root/usr/bin/scorecheck")
[ "$out" = "$(printf 'inserisci le reti della squarda in casa\ninserisci le reti della squadra ospite\nvince la squadra di casa')" ]
out=$(yes 1 | head -n 60 | "$root/usr/bin/tilltally" | tail -n 1)
[ "$out" = "Il calcolo totale e'60.000000" ]
out=$(printf '3 2 4 6\n' | "$root/usr/bin/evenlist" | tail -n 1)
[ "$out" = "2  e' pari 4  e' pari 6  e' pari " ]

for p in scorecheck tilltally evenlist; do
  for page in "$root/usr/share/man/man1/$p.1.gz" "$root/usr/share/man/it/man1/$p.1.gz"; do
    "$here/man_test.sh" "$page"
  done
  [ "$(MANPATH=$root/usr/share/man man -L it -w "$p")" = "$root/usr/share/man/it/man1/$p.1.gz" ]
  [ "$(MANPATH=$root/usr/share/man man -L C -w "$p")" = "$root/usr/share/man/man1/$p.1.gz" ]
done
