#!/bin/sh
# The programs need no C++ run time: a static build needs no library and no
# dynamic loader (a static PIE has a dynamic section, for its own
# relocations only), any other needs the C library, and besides it only what the
# toolchain links in by design on some architectures: the dynamic loader
# (arm64, armel, armhf, mips64el: the stack protector's guard lives there)
# and libgcc_s (i386, armhf: 64-bit division).
set -eu
kind=$1
shift
for p in "$@"; do
  needed=$(readelf -d "$p" | awk '/\(NEEDED\)/ {print $NF}' | tr -d '[]')
  if [ "$kind" = static ]; then
    [ -z "$needed" ] || { echo "$p needs: $needed" >&2; exit 1; }
    if readelf -l "$p" | grep -q INTERP; then
      echo "$p asks for a dynamic loader" >&2
      exit 1
    fi
    continue
  fi
  echo "$needed" | grep -qx libc.so.6 || { echo "$p doesn't need the C library: $needed" >&2; exit 1; }
  for lib in $needed; do
    case $lib in
    libc.so.6 | libgcc_s.so.1 | ld-linux*.so.* | ld.so.1 | ld64.so.*) ;;
    *)
      echo "$p needs $lib" >&2
      exit 1
      ;;
    esac
  done
done
