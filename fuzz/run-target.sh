#!/bin/sh
# Runs one fuzz target for a bounded time from its seed corpus. New inputs go
# to a scratch folder, never into the tree; a failing input is kept beside the
# target's binary.
set -eu
target=$1 seeds=$2 seconds=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
exec_dir=$(dirname "$target")
"$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  -artifact_prefix="$exec_dir/$(basename "$target")-" "$scratch" "$seeds"
