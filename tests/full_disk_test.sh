#!/bin/sh
# evenlist for Windows with standard output a file on a disk that fills in the
# middle of a write: the file holds what the disk had room for, the start of
# what a run into a roomy file writes, no byte of it doubled or lost, and the
# program ends with status 1, naming the full disk. The disk is a tmpfs of
# one page, 4,096 bytes, mounted for the test (which takes root: without it
# the test skips) and given to wine as drive T:. The disk fills in the middle
# of a line, between a line's CR and its LF, and at a line's end.
# Usage: full_disk_test.sh WINE-RUN PROGRAMS WINEPREFIX
set -eu
run=$1
programs=$2
drive=$3/dosdevices/t:
if [ "$(id -u)" != 0 ]; then
  echo "skipped: mounting a small file system takes root"
  exit 77
fi
if [ -e "$drive" ] || [ -L "$drive" ]; then
  echo "$drive is there already: the test needs drive T: for its own" >&2
  exit 1
fi
work=$(mktemp -d)
disk=$work/disk
trap 'umount "$disk" 2>/dev/null; rm -f "$drive"; rm -rf "$work"' EXIT
mkdir "$disk"
if ! mount -t tmpfs -o size=4096 full_disk_test "$disk" 2>"$work/mount.err"; then
  echo "skipped: a tmpfs can't be mounted here: $(cat "$work/mount.err")"
  exit 77
fi
ln -s "$disk" "$drive"
cd "$work"

exe=$programs/evenlist.exe
windows_exe=$(printf 'Z:%s' "$exe" | tr / '\134')
# COUNT lines that say LINE.
repeat() { yes -- "$2" | head -n "$1"; }
# The 4,096th byte of the reference, as od shows it.
byte_4096() { od -An -c -j 4095 -N 1 want | tr -d ' '; }

failed=0
check() { # WHAT, then the 4,096th byte's od form or "" for any; input on in
  status=0
  "$run" "$exe" <in >want 2>want.err || status=$?
  if [ "$status" != 0 ] || [ "$(wc -c <want)" -le 4096 ] || { [ -n "$2" ] && [ "$(byte_4096)" != "$2" ]; }; then
    echo "$1: the run into a roomy file should end with status 0 having written over" \
      "4,096 bytes, the 4,096th '$2'; it ended with status $status having written" \
      "$(wc -c <want) bytes, the 4,096th '$(byte_4096)'" >&2
    failed=1
    return
  fi
  rm -f "$disk/out.txt"
  status=0
  "$run" "$programs/tests/stdout_to.exe" file 'T:\out.txt' "$windows_exe" <in >/dev/null \
    2>got.err || status=$?
  head -c 4096 want >want.start
  printf 'evenlist: errore di scrittura: spazio esaurito sul dispositivo\r\n' >want.err
  if [ "$status" != 1 ] || ! cmp -s got.err want.err || ! cmp -s "$disk/out.txt" want.start; then
    echo "$1: expected status 1, '$(cat want.err)' on standard error and the first" \
      "4,096 bytes of the dialogue on the disk; got status $status, '$(cat got.err)'" \
      "and $(wc -c <"$disk/out.txt") bytes" >&2
    cmp "$disk/out.txt" want.start >&2 || true
    failed=1
  else
    echo "$1: ok"
  fi
}

{ echo 99; repeat 99 -2000000000; } >in
check "full in the middle of a line" ""
# Each count out of range is asked for again: 57 bytes for a negative one,
# 86 for one over 99, which is told that it is too high.
{ repeat 7 -1; repeat 43 100; repeat 5 -1; echo 0; } >in
check "full between a CR and its LF" '\r'
{ repeat 10 -1; repeat 41 100; repeat 5 -1; echo 0; } >in
check "full at a line's end" '\n'
exit $failed
