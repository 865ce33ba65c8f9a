#!/bin/sh
# The Debian package, built from this tree into its parent folder by
# dpkg-buildpackage (-us -uc -b, or the options given). First what the build
# needs, its Build-Depends and build-essential: as root it is installed; as
# another user the missing packages are named, with the command that
# installs them, and nothing is built. DEB_BUILD_PROFILES=nocheck, with
# DEB_BUILD_OPTIONS=nocheck, leaves out what only the suite needs.
set -eu
cd "$(dirname "$0")/.."
set -- ${1+"$@"}
[ "$#" -gt 0 ] || set -- -us -uc -b
profiles=${DEB_BUILD_PROFILES:+--build-profiles=$DEB_BUILD_PROFILES}
if [ "$(id -u)" = 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  apt-get build-dep -y $profiles ./
else
  rc=0
  plan=$(apt-get -s build-dep $profiles ./ 2>&1) || rc=$?
  missing=$(echo "$plan" | awk '/^Inst / {print $2}' | paste -sd' ' -)
  if [ "$rc" != 0 ] || [ -n "$missing" ]; then
    [ "$rc" = 0 ] || echo "$plan" >&2
    echo "The package's build needs these Debian packages, which are missing: ${missing:-(see above)}" >&2
    echo "Install them with: sudo apt-get update && sudo apt-get build-dep -y ${profiles:+$profiles }./" >&2
    exit 1
  fi
fi
exec dpkg-buildpackage "$@"
