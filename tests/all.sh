#!/usr/bin/env bash
# Every suite of the project: the release build, the sanitizer build, the
# fuzz targets, the Windows programs under wine, and a build for each of
# Debian's other release architectures. It first installs the Debian packages
# that the suites need (tests/packages) and this machine lacks; as another
# user than root it names them and stops before building anything.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/project.sh

mapfile -t packages < <(sed -e 's/#.*//' -e '/^ *$/d' tests/packages)
mapfile -t targets < <(targets | awk '{print $1}')
mapfile -t -O "${#packages[@]}" packages < <(targets | awk '{print "g++-" $2}')
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -qx 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  # wine32 comes from the i386 architecture, which dpkg must know of.
  add_arch=
  if [[ " ${missing[*]} " == *:i386* ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
    add_arch=1
  fi
  if [ "$(id -u)" != 0 ]; then
    echo "The tests need these Debian packages, which are missing: ${missing[*]}" >&2
    echo "Install them with: ${add_arch:+sudo dpkg --add-architecture i386 && }sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
  [ -z "$add_arch" ] || dpkg --add-architecture i386
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  apt-get install -y "${missing[@]}"
fi

# As many builds and tests at once as the machine has processors.
CMAKE_BUILD_PARALLEL_LEVEL=$(nproc) CTEST_PARALLEL_LEVEL=$(nproc)
export CMAKE_BUILD_PARALLEL_LEVEL CTEST_PARALLEL_LEVEL

# Every workflow runs, whatever the others did; the summary says how each
# one ended, and any failure fails the whole.
results=()
failed=0
for preset in release sanitize fuzz windows wine windows32 wine32 "${targets[@]}"; do
  start=$SECONDS
  if cmake --workflow --preset "$preset"; then
    results+=("passed  $preset ($((SECONDS - start)) s)")
  else
    results+=("FAILED  $preset ($((SECONDS - start)) s)")
    failed=1
  fi
done
echo
echo "Workflows:"
printf '  %s\n' "${results[@]}"
exit "$failed"
