#!/bin/sh
# A manual page (gzipped or not) renders with groff's man macros, and with
# man itself, without a single warning, and mandoc's lint has no note on it,
# not even of style.
set -eu
page=$1
warnings=$(zcat -f "$page" | LC_ALL=C.UTF-8 groff -man -Tutf8 -ww -z 2>&1) ||
  { echo "$page: groff failed: $warnings" >&2; exit 1; }
[ -z "$warnings" ] || { echo "$page: $warnings" >&2; exit 1; }
if command -v man >/dev/null; then
  # As root, man runs its formatters as the user "man", where a library
  # preloaded by root's environment (libfaketime, as reprotest's time
  # variation has it) fails them: the page is checked without it.
  warnings=$(env -u LD_PRELOAD LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null) ||
    { echo "$page: man failed: $warnings" >&2; exit 1; }
  [ -z "$warnings" ] || { echo "$page: $warnings" >&2; exit 1; }
fi
if command -v mandoc >/dev/null; then
  notes=$(zcat -f "$page" | mandoc -Tlint -W style 2>&1) || true
  [ -z "$notes" ] || { echo "$page: $notes" >&2; exit 1; }
fi
