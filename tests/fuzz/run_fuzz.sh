#!/bin/bash
# Runs a fuzz harness for a fixed number of executions from its seed corpus. New inputs go to
# a scratch folder, never into the seeds; a crash leaves its input as crash-* in the working
# directory (build-sanitize/tests/fuzz under ctest).
set -u
fuzzer=$1 seeds=$2 runs=${3:-20000}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
"$fuzzer" -runs="$runs" -max_len=4096 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  "$scratch" "$seeds"
