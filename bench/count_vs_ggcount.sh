#!/usr/bin/env bash
# zenkora-cli N N --count against GGCount, the public counter of Iwashita et
# al. (2013), on square grids, timed pair by pair: each round runs ours, then
# GGCount, and takes the ratio of the two, so that a machine whose speed
# drifts (other work on it) weighs on both alike. Both must print the same
# count. Prints, for each grid, the medians of wall-clock seconds, CPU
# seconds and peak memory of both, the median of the per-pair ratios, and
# whether ours takes at most half of GGCount's wall-clock time.
#
# Usage: bench/count_vs_ggcount.sh GGCOUNT [ROUNDS] [SIDES...]
#   GGCOUNT  an already built GGCount program (ggcount_multi). Its -h option
#            counts corner-to-corner Hamiltonian paths and its sizes count
#            squares, so "-h 14" is our 15 x 15. It counts no path on an
#            even x even grid, so only odd sides compare.
#   ROUNDS   pairs per grid (default 3)
#   SIDES    default 15 17 19
# CLI overrides the runner (default build/cli/zenkora-cli).
set -euo pipefail

ggcount=${1:?usage: bench/count_vs_ggcount.sh GGCOUNT [ROUNDS] [SIDES...]}
rounds=${2:-3}
shift $(($# < 2 ? $# : 2))
sides=("$@")
((${#sides[@]} > 0)) || sides=(15 17 19)
root=$(cd "$(dirname "$0")/.." && pwd)
cli=${CLI:-$root/build/cli/zenkora-cli}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# 17 x 17 passed 2^128: its published term (OEIS A001184).
published_17=27478778338807945303765092195103685118924

# Runs a command once, its standard output to $work/out, and appends
# "wall cpu peak-MB" to file $1.
timed() {
  local log=$1; shift
  /usr/bin/time -f "%e %U %S %M" -o "$work/one.time" "$@" > "$work/out"
  awk '{ printf "%.3f %.3f %.0f\n", $1, $2 + $3, $4 / 1024 }' "$work/one.time" >> "$log"
}

# Median of column $2 of file $1.
median() {
  sort -g -k"$2","$2" "$1" | awk -v c="$2" '{ v[NR] = $c } END {
    if (NR % 2) print v[(NR + 1) / 2]; else printf "%.3f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

echo "$rounds pairs a grid; $(nproc) cores; load $(cut -d' ' -f1-3 /proc/loadavg); $(date -u +%F)"
echo
echo "| Grid | zenkora-cli wall | GGCount wall | ratio (wall, pair by pair) | ratio (CPU) | zenkora-cli peak | GGCount peak |"
echo "|---|---:|---:|---:|---:|---:|---:|"
fail=0
for n in "${sides[@]}"; do
  : > "$work/ours"
  : > "$work/theirs"
  : > "$work/ratios"
  for ((r = 0; r < rounds; ++r)); do
    timed "$work/ours" "$cli" "$n" "$n" --count
    ours=$(sed -n 's/^count: //p' "$work/out")
    timed "$work/theirs" "$ggcount" -q -h $((n - 1))
    theirs=$(tr -d '[:space:]' < "$work/out")
    if [ "$ours" != "$theirs" ]; then
      echo "$n x $n: the counts differ: zenkora-cli $ours, GGCount $theirs" >&2
      fail=1
    fi
    if [ "$n" = 17 ] && [ "$ours" != "$published_17" ]; then
      echo "17 x 17: $ours is not the published $published_17" >&2
      fail=1
    fi
    paste "$work/ours" "$work/theirs" | tail -n 1 |
      awk '{ printf "%.4f %.4f\n", $1 / $4, $2 / $5 }' >> "$work/ratios"
  done
  ratio=$(median "$work/ratios" 1)
  echo "| $n x $n | $(median "$work/ours" 1) s | $(median "$work/theirs" 1) s | $ratio | $(median "$work/ratios" 2)" \
    "| $(median "$work/ours" 3) MB | $(median "$work/theirs" 3) MB |"
  if awk -v r="$ratio" 'BEGIN { exit !(r > 0.5) }'; then
    echo "target MISSED on $n x $n: $ratio of GGCount's time, more than 0.5" >&2
    fail=1
  fi
  echo "$n x $n: count $ours (both agree)" >&2
done
exit "$fail"
