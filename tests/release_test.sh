#!/usr/bin/env bash
# The release as a downloader meets it: made twice by the release command, in
# clones of the tree at different paths, with the same bytes; its checksums
# check out; each archive, unpacked into an empty folder, holds programs that
# pass the whole-dialogue transcripts on their own machine (under qemu-user
# or wine) and pages that render; and the source tarball, unpacked, builds
# with the start command.
# Usage: release_test.sh SOURCE-TREE TRANSCRIPT-TESTS
set -euo pipefail
src=$(cd "$1" && pwd)
transcripts=$2
here=$(cd "$(dirname "$0")" && pwd)
tools=$src/tools
. "$tools/project.sh"
work=$(mktemp -d)
export WINEPREFIX=$work/wineprefix WINEDEBUG=-all
trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT

for copy in first second/further/away; do
  git clone --quiet "$src" "$work/$copy/tree"
  (cd "$work/$copy/tree" && dist/make.sh >/dev/null)
done
dist=$work/first/tree/build/dist
for f in "$dist"/*; do
  cmp "$f" "$work/second/further/away/tree/build/dist/${f##*/}"
done
(cd "$dist" && sha256sum --check --quiet SHA256SUMS)

name=console-programs-it-$(project_version "$src")
transcripts_of() { # programs folder, launcher, WINDOWS
  echo "transcripts: $1"
  PROGRAMS=$1 LAUNCHER=$2 WINDOWS=$3 "$transcripts" --gtest_brief=1 >"$work/log" 2>&1 ||
    { cat "$work/log" >&2; exit 1; }
}

emulator() { # Debian architecture: what runs its programs here, if anything
  local program
  program=$(target_field "$src" "$1" emulator)
  [ -z "$program" ] || [ "$program" = - ] || command -v "$program"
}

# The Linux programs are hardened. hardening-check judges the stack
# protector by an imported __stack_chk_fail, which a static program has none
# of (its C library brings one of its own in any case), and sees a static PIE
# as a library (Debian 12's) or as a PIE (Debian 13's); so it is asked for
# RELRO and immediate binding, and for control-flow protection where the C
# library's start file has it (x86 only), and for the position independence
# and immediate binding of a static PIE, and the rest is read off the ELF:
# a static PIE where the toolchain's C library has its start file (rcrt1.o),
# and no symbols.
check_hardened() { # programs folder, Debian architecture
  local cc=gcc triple pie=no cf=--nocfprotection static=--nopie p
  triple=$(target_field "$src" "$2" triple)
  [ -z "$triple" ] || cc=$triple-gcc
  [ "$(static_link_flag "$cc")" != -static-pie ] || pie=yes
  # Without a PIE, a static program has no dynamic section to bind.
  [ "$pie" = no ] || static=
  case $2 in
  amd64 | i386)
    if readelf -n "$("$cc" -print-file-name=crt1.o)" | grep -q 'x86 feature: IBT, SHSTK'; then cf=; fi
    [ "$pie" = yes ] || { echo "$2: no static PIE" >&2; exit 1; }
    ;;
  esac
  for p in "$1"/*; do
    "$tools/hardening_check.sh" --nostackprotector --nofortify $cf $static ${static:+--nobindnow} \
      "$p" >"$work/log" ||
      { cat "$work/log" >&2; exit 1; }
    if [ "$pie" = yes ] && ! readelf -h "$p" | grep -q 'Type: *DYN'; then
      echo "$p is no static PIE" >&2
      exit 1
    fi
    if readelf -S "$p" | grep -q '\.symtab'; then
      echo "$p keeps its symbols" >&2
      exit 1
    fi
  done
}

for arch in amd64 $(targets "$src" | awk '{print $1}'); do
  mkdir "$work/$arch"
  tar -C "$work/$arch" -xzf "$dist/$name-linux-$arch.tar.gz"
  top=$work/$arch/$name-linux-$arch
  transcripts_of "$top/bin" "$(emulator "$arch")" ""
  check_hardened "$top/bin" "$arch"
  for page in "$top"/share/man/man1/*.1 "$top"/share/man/it/man1/*.1; do
    "$here/man_test.sh" "$page"
  done
done

# A Windows zip's texts are its users': each README names that zip first, says
# where SHA256SUMS is; the English texts are ASCII and the Italian ones UTF-8
# with its byte-order mark; no text tells of Linux's terminal; and no quoted text
# (between opening and closing quotes, or a pair of plain ones, within a
# paragraph) is split at a line end by a hyphen.
check_zip_texts() { # unpacked folder, zip's file name
  local f want found
  for f in README.txt README.it.txt; do
    found=$(head -n 1 "$1/$f" | tr -d '\r')
    case $found in
    *" $2.") ;;
    *) echo "$f: expected a first line that names $2, got: $found" >&2; exit 1 ;;
    esac
  done
  for want in 'README.txt:SHA256SUMS, downloaded beside the zip from the release page it came from' \
    "README.it.txt:Il file SHA256SUMS si scarica dalla pagina della versione"; do
    f=${want%%:*} want=${want#*:}
    tr -d '\r' <"$1/$f" | tr '\n' ' ' | grep -qF "$want" ||
      { echo "$f: expected where SHA256SUMS is (\"$want\"), got none" >&2; exit 1; }
  done
  for f in "$1"/*.txt; do
    case ${f##*/} in
    *.it.txt)
      found=$(head -c 3 "$f" | od -An -tx1 | tr -d ' ')
      [ "$found" = efbbbf ] ||
        { echo "${f##*/}: expected UTF-8's byte-order mark first (efbbbf), got: $found" >&2; exit 1; }
      iconv -f UTF-8 -t UTF-8 "$f" >/dev/null ||
        { echo "${f##*/}: expected UTF-8 text, got other bytes" >&2; exit 1; }
      ;;
    *)
      if found=$(LC_ALL=C grep -nP '[^\x00-\x7f]' "$f"); then
        echo "${f##*/}: expected ASCII text, got: $found" >&2
        exit 1
      fi
      ;;
    esac
    if found=$(grep -nE 'Ctrl\+D|stty|EXTPROC' "$f"); then
      echo "${f##*/}: expected nothing of Linux's terminal, got: $found" >&2
      exit 1
    fi
    found=$(tr -d '\r' <"$f" | awk '
      /^ *$/ { inside = 0 }
      {
        line = $0
        while (match(line, /“|”|«|»|"/)) {
          mark = substr(line, RSTART, RLENGTH)
          inside = mark == "\"" ? !inside : (mark == "“" || mark == "«")
          line = substr(line, RSTART + RLENGTH)
        }
      }
      inside && /[^ ](-|‐)$/ { print FNR ": " $0 }')
    [ -z "$found" ] || { echo "${f##*/}: expected no quoted text split at a line end, got: $found" >&2; exit 1; }
  done
}

# wine, with one server kept up for all the runs. Debian keeps wine64 out of
# PATH; wine runs 32-bit programs.
wine64=$(command -v wine64 || echo /usr/lib/wine/wine64)
mkdir -p "$WINEPREFIX"
wineserver -p
# Without address-space randomization, as tests/wine-run.in says why.
setarch -R "$wine64" wineboot -i >/dev/null 2>&1
for arch in x64 x86; do
  mkdir "$work/$arch"
  (cd "$work/$arch" && unzip -q "$dist/$name-windows-$arch.zip")
  top=$work/$arch/$name-windows-$arch
  if [ "$arch" = x64 ]; then loader=$wine64; else loader=$(command -v wine); fi
  printf '#!/bin/sh\nexec setarch -R %s "$@"\n' "$loader" >"$work/run-$arch"
  chmod +x "$work/run-$arch"
  transcripts_of "$top" "$work/run-$arch" 1
  # Plain text for Windows users, with what they need, and the pages.
  for f in README.txt README.it.txt LICENSE.txt {scorecheck,tilltally,evenlist}{,.it}.txt; do
    [ -s "$top/$f" ] || { echo "the zip lacks $f" >&2; exit 1; }
    [ -z "$(grep -v $'\r$' "$top/$f")" ] || { echo "$f has lines without CR LF" >&2; exit 1; }
  done
  for f in README.txt README.it.txt; do
    if grep -qE '```|<!--|\]\(|`|README\.md' "$top/$f"; then
      echo "$f holds Markdown" >&2
      exit 1
    fi
    for want in 'Get-Content incassi.txt | .\tilltally.exe' 'certutil -hashfile' 'Get-FileHash' \
      'premi Invio per chiudere la finestra'; do
      grep -qF "$want" "$top/$f" || { echo "$f says nothing of $want" >&2; exit 1; }
    done
  done
  check_zip_texts "$top" "$name-windows-$arch.zip"
done

mkdir "$work/source"
tar -C "$work/source" -xzf "$dist/$name.tar.gz"
verdict=$(cd "$work/source/$name" && cmake --workflow --preset programs >/dev/null &&
  printf '3 1\n' | build/programs/scorecheck | tail -n 1)
[ "$verdict" = "vince la squadra di casa" ] || { echo "the source tarball's build: $verdict" >&2; exit 1; }
echo "the release is whole"
