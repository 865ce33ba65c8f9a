#!/bin/sh
# lintian at every level, down to info and experimental, on the packages
# named: each tag that fits is overridden, with its reason, so it prints
# nothing. The sources follow unstable's policy and debhelper, and a lintian
# older than them (Debian 12's, Debian 13's) says so in the tags below, and
# only in them; each is let through where the lintian shows it is older, by
# naming a policy version newer than its own.
#  - newer-standards-version: the policy version is unstable's;
#  - recommended-field Priority: policy 4.7.3 stopped asking for it in the
#    source, and Debian 12's dpkg gives the binary package none by default;
#  - alien-tag or unused-override for the overrides that only unstable's
#    lintian needs (debian/source/lintian-overrides says why each is there).
set -eu
rc=0
tags=$(lintian --pedantic -E -I "$@") || rc=$?
# It fails when it shows an error tag; without one, a failure is its own.
[ "$rc" = 0 ] || [ -n "$tags" ] || { echo "lintian failed: $rc" >&2; exit 1; }
if echo "$tags" | grep -q '^W: console-programs-it source: newer-standards-version '; then
  tags=$(echo "$tags" | grep -v \
    -e '^W: console-programs-it source: newer-standards-version ' \
    -e '^W: console-programs-it source: recommended-field (in section for source) Priority ' \
    -e '^W: console-programs-it: recommended-field console-programs-it_[^ ]*\.deb Priority$' \
    -e '^E: console-programs-it source: alien-tag redundant-rules-requires-root-no-field ' \
    -e '^I: console-programs-it source: unused-override package-uses-old-debhelper-compat-version ' \
    -e '^I: console-programs-it source: unused-override redundant-rules-requires-root-no-field ' \
    -e '^N: [0-9]* hints\{0,1\} overridden' || true)
fi
[ -z "$tags" ] || { echo "lintian: $tags" >&2; exit 1; }
