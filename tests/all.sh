#!/usr/bin/env bash
# Every suite of the project: the release build, the sanitizer build, the
# fuzz targets, and the Windows programs under wine. It first installs the
# Debian packages that the suites need and this machine lacks; as another
# user than root it names them and stops before building anything.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(g++ cmake make libgtest-dev clang-format clang libclang-rt-14-dev man-db groff-base
  debhelper lintian devscripts g++-mingw-w64-x86-64-posix wine wine64)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -qx 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  if [ "$(id -u)" != 0 ]; then
    echo "The tests need these Debian packages, which are missing: ${missing[*]}" >&2
    echo "Install them with: sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  apt-get install -y "${missing[@]}"
fi

for preset in release sanitize fuzz windows wine; do
  cmake --workflow --preset "$preset"
done
