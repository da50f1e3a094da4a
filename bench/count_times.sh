#!/usr/bin/env bash
# Prints the README's table of exact counts: for every square grid from
# 2 x 2 to LARGEST x LARGEST, the count `zenkora-cli N N --count` prints, the
# states of its largest frontier layer, its passes, its wall-clock and CPU
# seconds and peak memory, and the seconds `--search fast` takes to list
# every path where that is quick.
#   bench/count_times.sh [CLI] [LARGEST] [LARGEST_FAST]
# CLI defaults to build/cli/zenkora-cli; counts run up to LARGEST (default
# 17; 20 takes minutes and 8 GB), fast listings up to LARGEST_FAST (default 7).
set -euo pipefail
cli=${1:-build/cli/zenkora-cli}
largest=${2:-17}
largest_fast=${3:-7}
tmp=$(mktemp)
trap 'rm -f "$tmp"' EXIT

# Wall-clock seconds, CPU seconds and peak resident kilobytes of one run; its
# output goes to $tmp.
timed() {
  /usr/bin/time -f '%e %U %S %M' -o "$tmp.time" "$@" >"$tmp"
  awk '{ printf "%.2f %.2f %d\n", $1, $2 + $3, $4 }' "$tmp.time"
  rm -f "$tmp.time"
}
group() { sed ':a;s/\B[0-9]\{3\}\>/,&/;ta' <<<"$1"; }

echo "| Grid | Paths (\`--count\`) | States | Passes | \`--count\` wall | CPU | Peak memory | \`--search fast\` |"
echo "|---|---:|---:|---:|---:|---:|---:|---:|"
for n in $(seq 2 "$largest"); do
  read -r seconds cpu kb < <(timed "$cli" "$n" "$n" --count --stats)
  count=$(sed -n 's/^count: //p' "$tmp")
  states=$(sed -n 's/^states: //p' "$tmp")
  passes=$(sed -n 's/^passes: //p' "$tmp")
  fast="—"
  if [ "$n" -le "$largest_fast" ]; then
    read -r fast _ _ < <(timed "$cli" "$n" "$n" --search fast)
    fast="$fast s"
  fi
  echo "| $n x $n | $count | $(group "$states") | $passes | $seconds s | $cpu s | $((kb / 1024)) MB | $fast |"
done
