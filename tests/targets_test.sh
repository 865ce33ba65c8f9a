#!/bin/sh
# Every target of dist/targets has a workflow preset of its name, and every
# cross preset is a target there.
set -eu
src=$1
cd "$src"
listed=$(sed -e 's/#.*//' -e '/^ *$/d' dist/targets | awk '{print $1}' | sort)
presets=$(cmake --list-presets=workflow | sed -n 's/^ *"\([^"]*\)".*/\1/p' | sort)
for t in $listed; do
  echo "$presets" | grep -qx "$t" || { echo "no preset for the target $t" >&2; exit 1; }
done
cross=$(grep -o '"inherits": "cross"' CMakePresets.json | wc -l)
[ "$cross" -eq "$(echo "$listed" | wc -l)" ] ||
  { echo "CMakePresets.json has $cross cross presets, dist/targets other targets" >&2; exit 1; }
