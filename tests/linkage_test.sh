#!/bin/sh
# The programs need no C++ run time: a static build has no dynamic section
# at all, any other needs the C library alone.
set -eu
kind=$1
shift
for p in "$@"; do
  needed=$(readelf -d "$p" | awk '/\(NEEDED\)/ {print $NF}')
  case $kind in
  static) want= ;;
  *) want=[libc.so.6] ;;
  esac
  [ "$needed" = "$want" ] || { echo "$p needs: $needed" >&2; exit 1; }
  if [ "$kind" = static ] && readelf -l "$p" | grep -q INTERP; then
    echo "$p asks for a dynamic loader" >&2
    exit 1
  fi
done
