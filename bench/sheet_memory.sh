#!/usr/bin/env bash
# Peak resident memory of a run that fills nearly the whole result sheet:
# the recursive search on a 6 x 6 grid draws 10180 tiles of 140 x 140, 6 a
# row, down to y = 237600. Measures under /usr/bin/time -v (Debian package
# time):
#   1. zenkora-cli 6 6 --search recursive             (sheet drawn, not written)
#   2. zenkora-cli 6 6 --search recursive --sheet F   (and written as PNG)
#   3. sheet_fill: the same 10180 tiles drawn with no search, timing
#      PrepareSheet, the tiles and the PNG on their own.
# Fails when a peak exceeds LIMIT_MB (default 150).
#
# Usage: bench/sheet_memory.sh
# BUILD_DIR overrides the build directory (default build-memory).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-memory}
limit_mb=${LIMIT_MB:-150}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if [[ ! -x /usr/bin/time ]]; then
  echo "Needs /usr/bin/time: apt-get install time" >&2
  exit 1
fi

echo "Building Release in $build ..."
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DZENKORA_BUILD_BENCH=ON \
  > "$work/cmake.log" || { cat "$work/cmake.log"; exit 1; }
cmake --build "$build" -j2 --target zenkora-cli sheet_fill \
  > "$work/build.log" || { tail -30 "$work/build.log"; exit 1; }
echo "$(nproc) cores; load $(cut -d' ' -f1-3 /proc/loadavg)"
echo

fail=0
# Runs a command under /usr/bin/time -v and prints its peak, times and output.
measure() {
  local name=$1; shift
  /usr/bin/time -v -o "$work/time" "$@" > "$work/out"
  local kb user sys wall
  kb=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$work/time")
  user=$(awk -F': ' '/User time/ {print $2}' "$work/time")
  sys=$(awk -F': ' '/System time/ {print $2}' "$work/time")
  wall=$(awk -F': ' '/Elapsed \(wall clock\)/ {print $2}' "$work/time")
  awk -v n="$name" -v kb="$kb" -v u="$user" -v s="$sys" -v w="$wall" \
    'BEGIN { printf "%-34s peak %6.1f MB   cpu %5.2f s   wall %s\n", n, kb / 1024, u + s, w }'
  sed 's/^/    /' "$work/out"
  if ((kb > limit_mb * 1024)); then
    echo "    over the limit of $limit_mb MB"
    fail=1
  fi
}

measure "zenkora-cli 6 6 recursive" "$build/cli/zenkora-cli" 6 6 --search recursive
measure "zenkora-cli 6 6 recursive --sheet" "$build/cli/zenkora-cli" 6 6 --search recursive \
  --sheet "$work/sheet.png"
echo "    PNG: $(stat -c %s "$work/sheet.png") bytes"
measure "sheet_fill 10180 tiles" "$build/bench/sheet_fill" 10180
measure "sheet_fill 10180 tiles + PNG" "$build/bench/sheet_fill" 10180 "$work/fill.png"

echo
if ((fail)); then echo "FAIL: a peak is over $limit_mb MB"; else echo "OK: every peak is under $limit_mb MB"; fi
exit $fail
