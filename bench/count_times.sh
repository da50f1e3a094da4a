#!/usr/bin/env bash
# Prints the README's table of exact counts: for every square grid from
# 2 x 2 to 16 x 16, the count `zenkora-cli N N --count` prints, the most
# frontier states it held, its wall-clock seconds and peak memory, and the
# seconds `--search fast` takes to list every path where that is quick.
#   bench/count_times.sh [CLI] [LARGEST_FAST]
# CLI defaults to build/cli/zenkora-cli; fast listings run up to
# LARGEST_FAST x LARGEST_FAST (default 7).
set -euo pipefail
cli=${1:-build/cli/zenkora-cli}
largest_fast=${2:-7}
tmp=$(mktemp)
trap 'rm -f "$tmp"' EXIT

# Seconds and peak resident kilobytes of one run; its output goes to $tmp.
timed() { /usr/bin/time -f '%e %M' -o "$tmp.time" "$@" >"$tmp"; cat "$tmp.time"; rm -f "$tmp.time"; }
group() { sed ':a;s/\B[0-9]\{3\}\>/,&/;ta' <<<"$1"; }

echo "| Grid | Paths (\`--count\`) | States | \`--count\` | Peak memory | \`--search fast\` |"
echo "|---|---:|---:|---:|---:|---:|"
for n in $(seq 2 16); do
  read -r seconds kb < <(timed "$cli" "$n" "$n" --count --stats)
  count=$(sed -n 's/^count: //p' "$tmp")
  states=$(sed -n 's/^states: //p' "$tmp")
  fast="—"
  if [ "$n" -le "$largest_fast" ]; then
    read -r fast _ < <(timed "$cli" "$n" "$n" --search fast)
    fast="$fast s"
  fi
  echo "| $n x $n | $count | $(group "$states") | $seconds s | $((kb / 1024)) MB | $fast |"
done
