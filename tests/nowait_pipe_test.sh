#!/bin/sh
# The Windows programs with standard output a byte pipe in no-wait mode whose
# buffer may be smaller than one of their writes, read slowly: the pipe
# carries exactly the bytes that a run into a file writes, and the program
# ends, with the same status.
# Usage: nowait_pipe_test.sh WINE-RUN PROGRAMS
set -eu
run=$1
programs=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# The Windows name of a file, on the drive that wine maps to /.
windows_path() { printf 'Z:%s' "$1" | tr / '\134'; }
# COUNT lines that say LINE.
repeat() { yes -- "$2" | head -n "$1"; }

printf '3\n1\n' >scorecheck.in
repeat 60 1.5 >tilltally.in
{ echo 99; repeat 99 -2000000000; } >evenlist.in

failed=0
for program in scorecheck tilltally evenlist; do
  exe=$programs/$program.exe
  status=0
  "$run" "$exe" <$program.in >want 2>want.err || status=$?
  if [ "$status" != 0 ] || ! [ -s want ]; then
    echo "$program: a run into a file should end with status 0 having written its" \
      "dialogue; it ended with status $status having written $(wc -c <want) bytes," \
      "and '$(cat want.err)' on standard error" >&2
    failed=1
    continue
  fi
  for size in 64 4096; do
    got_status=0
    "$run" "$programs/tests/stdout_to.exe" pipe $size "$(windows_path "$exe")" \
      <$program.in >got 2>got.err || got_status=$?
    if ! cmp -s got want || ! cmp -s got.err want.err || [ "$got_status" != "$status" ]; then
      echo "$program, a $size-byte pipe: expected $(wc -c <want) bytes, standard error" \
        "'$(cat want.err)' and status $status, as a run into a file gives;" \
        "got $(wc -c <got) bytes, standard error '$(cat got.err)' and status $got_status" >&2
      cmp got want >&2 || true
      failed=1
    else
      echo "$program, a $size-byte pipe: $(wc -c <got) bytes, status $got_status: ok"
    fi
  done
done
exit $failed
