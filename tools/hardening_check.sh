#!/bin/sh
# hardening-check with the given options, less branch protection: that is
# arm64's alone (BTI, PAC), and where hardening-check knows of it (Debian
# 13's does) it asks it of every program, the amd64 ones included, which
# have none to give.
# Usage: hardening_check.sh [OPTION...] PROGRAM...
set -eu
case $(hardening-check --help 2>&1 || true) in
*--nobranchprotection*) exec hardening-check --nobranchprotection "$@" ;;
*) exec hardening-check "$@" ;;
esac
