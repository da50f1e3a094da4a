#!/usr/bin/env bash
# How long a run takes: times zenkora-cli (no sheet file written, every tile
# still drawn) with both searches on every grid from 2 x 2 to 6 x 7 and on
# their transposes, one run at a time, and prints a Markdown table: the
# solutions, the replays or levels, and the CPU seconds (user + system) of
# each run, which on an idle machine are its wall-clock seconds. A transpose
# makes exactly as many replays and levels as its grid, so the transposes of
# the two largest grids (7 x 6, 7 x 5 with TRANSPOSES=all) are left out
# unless asked for.
#
# Usage: bench/run_times.sh [LIMIT]   (seconds a run may take, default 360)
# A run that reaches LIMIT is stopped as by Ctrl-C and shown as "> LIMIT s",
# with the work done so far. BUILD_DIR overrides the build directory
# (default build-compare); the runner is built in Release there.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-compare}
limit=${1:-360}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release > "$work/cmake.log" ||
  { cat "$work/cmake.log"; exit 1; }
cmake --build "$build" -j2 --target zenkora-cli > "$work/build.log" ||
  { tail -30 "$work/build.log"; exit 1; }
cli=$build/cli/zenkora-cli

grids=()
for rows in 2 3 4 5 6; do
  for ((cols = rows; cols <= 7; ++cols)); do
    grids+=("$rows $cols")
    if [ "$rows" != "$cols" ] && { [ $((rows * cols)) -lt 35 ] || [ "${TRANSPOSES:-}" = all ]; }; then
      grids+=("$cols $rows")
    fi
  done
done

# run ROWS COLS SEARCH: prints "solutions steps seconds" ("> LIMIT" when stopped).
run() {
  local status=0
  /usr/bin/time -f "%U %S" -o "$work/time" \
    timeout -s INT "$limit" "$cli" "$1" "$2" --search "$3" --stats > "$work/out" 2> /dev/null ||
    status=$?
  local solutions steps seconds
  solutions=$(awk '/^solutions:/ { print $2 }' "$work/out")
  steps=$(awk '/^(replays|levels):/ { print $2 }' "$work/out")
  seconds=$(awk '{ printf "%.2f", $1 + $2 }' "$work/time")
  if [ "$status" = 130 ]; then seconds="> $limit"; elif [ "$status" != 0 ]; then
    echo "zenkora-cli $1 $2 --search $3 failed with status $status" >&2
    exit 1
  fi
  echo "$solutions|$steps|$seconds"
}

echo "Measured $(date -u +%F) on $(nproc) cores, $(uname -m); CPU seconds of zenkora-cli ROWS COLS --search S --stats."
echo
echo "| Grid (rows x columns) | Solutions | Counter search: replays | Counter search: seconds | Recursive search: levels | Recursive search: seconds |"
echo "|---|---:|---:|---:|---:|---:|"
for grid in "${grids[@]}"; do
  set -- $grid
  IFS='|' read -r sc rc tc <<< "$(run "$1" "$2" counter)"
  IFS='|' read -r sr rr tr <<< "$(run "$1" "$2" recursive)"
  if [ "$sc" != "$sr" ] && [ "$tc" = "${tc#>}" ] && [ "$tr" = "${tr#>}" ]; then
    echo "the searches disagree on $1 x $2: $sc and $sr solutions" >&2
    exit 1
  fi
  echo "| $1 x $2 | $sc | $rc | $tc | $rr | $tr |"
done
