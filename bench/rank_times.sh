#!/usr/bin/env bash
# The README's figures for paths by number: rank_bench's build and per-path
# times on 9 x 9 and 12 x 12, then whole runs of the runner with their
# wall-clock and CPU seconds and peak memory, 16 x 16 among them.
#   bench/rank_times.sh [BUILD_DIR]    BUILD_DIR defaults to build-bench
set -euo pipefail
build=${1:-build-bench}
echo "load $(cut -d' ' -f1-3 /proc/loadavg)"
"$build/bench/rank_bench" 9 12
for run in "9 9 --path 1000000000" "12 12 --path 20000000000000000000" \
  "12 12 --search fast --from 20000000000000000000 --limit 1000" \
  "16 16 --path 1468720111945817526717522638902923718"; do
  # shellcheck disable=SC2086
  /usr/bin/time -f "zenkora-cli $run: %e s wall, %U + %S s CPU, %M KB peak" "$build/cli/zenkora-cli" $run >/dev/null
done
echo "load $(cut -d' ' -f1-3 /proc/loadavg)"
