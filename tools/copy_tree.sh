#!/bin/sh
# Copies the source tree SOURCE into DEST as a source package holds it: in a
# git work tree, the files that git tracks or would (what .gitignore names,
# builds and what a package build leaves, stays out); elsewhere all of it
# but the build folders.
# Usage: copy_tree.sh SOURCE DEST
set -eu
mkdir -p "$2"
if git -C "$1" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git -C "$1" ls-files -z --cached --others --exclude-standard |
    tar -C "$1" --null --ignore-failed-read -T - -cf - 2>/dev/null | tar -C "$2" -xf -
else
  tar -C "$1" --exclude=./build --exclude='./obj-*' -cf - . | tar -C "$2" -xf -
fi
