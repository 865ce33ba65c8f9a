#!/bin/sh
# The Debian package, built by dpkg-buildpackage in two copies of the tree at
# different paths, with different umasks, time zones and locales, the first
# running the suite and the second not (nocheck): the two .deb files are
# identical; lintian, at every level, finds nothing that isn't overridden;
# autopkgtest passes on the installed package; its programs need the C
# library alone, are hardened, and pass the transcripts from the package's
# files; and every manual page in it renders without a warning, the Italian
# ones for an Italian reader. The build's dependencies are those that the
# test command checked once, before anything was built: dpkg-buildpackage
# doesn't ask the machine's dpkg again (-d), which may be busy meanwhile.
# Usage: package_test.sh SOURCE-TREE TRANSCRIPT-TESTS
set -eu
src=$(cd "$1" && pwd)
transcripts=$2
here=$(cd "$(dirname "$0")" && pwd)
tools=$src/tools
. "$tools/project.sh"
. "$here/expect.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
package=console-programs-it_$(project_version "$src")_$(dpkg --print-architecture)

copy() { # folder
  "$tools/copy_tree.sh" "$src" "$1/console-programs-it"
}
build() { # folder, umask, TZ, LC_ALL, DEB_BUILD_OPTIONS
  copy "$1"
  (cd "$1/console-programs-it" && umask "$2" && TZ=$3 LC_ALL=$4 DEB_BUILD_OPTIONS=$5 \
    dpkg-buildpackage -d -us -uc -b >"$1/build.log" 2>&1) ||
    { tail -n 30 "$1/build.log" >&2; exit 1; }
}
build "$work/a" 022 UTC C.UTF-8 ""
build "$work/second/copy/elsewhere" 002 Europe/Rome C nocheck
grep -q '^100% tests passed' "$work/a/build.log" ||
  { echo "the build: expected the suite's '100% tests passed', got none" >&2; exit 1; }
if grep -q 'tests passed' "$work/second/copy/elsewhere/build.log"; then
  echo "the nocheck build: expected no test, got a run of the suite" >&2
  exit 1
fi
deb=$work/a/$package.deb
cmp "$deb" "$work/second/copy/elsewhere/$package.deb" ||
  { echo "the two builds: expected the same bytes, got two .deb files that differ" >&2; exit 1; }

# lintian on the binary package and on the source.
copy "$work/source"
(cd "$work/source" && dpkg-source --build console-programs-it >/dev/null)
"$tools/lintian.sh" "$work/a/$package.changes" "$work/source/${package%_*}.dsc"

"$tools/autopkgtest.sh" "$src" "$deb" "$src/build/roots"

depends=$(dpkg-deb -f "$deb" Depends)
echo "$depends" | grep -Eqx 'libc6 \(>= [0-9.]+\)' ||
  { echo "Depends: expected the C library alone, 'libc6 (>= VERSION)', got '$depends'" >&2; exit 1; }

root=$work/unpacked
dpkg-deb -x "$deb" "$root"
# Both READMEs, where Debian users look first (compressed, as they are long).
for f in README.md README.it.md; do
  expect_file "the package's $f" "$root/usr/share/doc/console-programs-it/$f.gz"
done
"$here/linkage_test.sh" dynamic "$root/usr/bin/scorecheck" "$root/usr/bin/tilltally" \
  "$root/usr/bin/evenlist"
for p in scorecheck tilltally evenlist; do
  # No call in the programs needs a fortified variant (the binary package's
  # lintian overrides say why), and Debian 12's compiler has no control-flow
  # protection to give.
  "$tools/hardening_check.sh" --nofortify --nocfprotection "$root/usr/bin/$p"
done
PROGRAMS=$root/usr/bin "$transcripts" --gtest_brief=1 >"$work/transcripts.log" 2>&1 ||
  { cat "$work/transcripts.log" >&2; exit 1; }

for p in scorecheck tilltally evenlist; do
  for page in "$root/usr/share/man/man1/$p.1.gz" "$root/usr/share/man/it/man1/$p.1.gz"; do
    "$here/man_test.sh" "$page"
  done
  expect "man -L it -w $p" "$root/usr/share/man/it/man1/$p.1.gz" \
    "$(MANPATH=$root/usr/share/man man -L it -w "$p")"
  expect "man -L C -w $p" "$root/usr/share/man/man1/$p.1.gz" \
    "$(MANPATH=$root/usr/share/man man -L C -w "$p")"
done
