#!/usr/bin/env bash
# The checks of paths by number that take longer than the test suite has:
# every path of 7 x 7 (and 6 x 7, 7 x 6) both ways, and hundreds of numbers
# spread over 9 x 9 and 12 x 12, each with the 1000 paths the fast search
# lists from it.
#   bench/rank_check.sh [BUILD_DIR]    BUILD_DIR defaults to build-bench
set -euo pipefail
bench=${1:-build-bench}/bench/rank_bench
"$bench" --check 7 7
"$bench" --check 6 7
"$bench" --check 7 6
"$bench" --spread 9 9 300
"$bench" --spread 12 12 200
