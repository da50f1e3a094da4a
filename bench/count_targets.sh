#!/usr/bin/env bash
# Times `zenkora-cli N N --count` on the large square grids against their
# targets, one command each under /usr/bin/time, with the load average
# before and after each (on a shared machine the wall-clock time is the
# load's as much as the program's; the CPU time is not):
#   17 x 17 under 3 s wall, 19 x 19 under 45 s and 1.6 GB, 21 x 21 under
#   15 minutes and 4 GB.
# Prints a table and exits 1 when a target is missed.
#   bench/count_targets.sh [CLI] [SIDES...]   (default 17 19 21)
# CLI defaults to build/cli/zenkora-cli.
set -uo pipefail
cli=${1:-build/cli/zenkora-cli}
shift $(($# > 0 ? 1 : 0))
sides=("$@")
((${#sides[@]} > 0)) || sides=(17 19 21)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
load() { cut -d' ' -f1 /proc/loadavg; }
# The targets: wall seconds and peak megabytes (0: none).
target() {
  case $1 in
    17) echo "3 0" ;;
    19) echo "45 1600" ;;
    21) echo "900 4000" ;;
    *) echo "0 0" ;;
  esac
}

echo "$(nproc) cores, $(free -g | awk '/^Mem:/ { print $2 }') GB, $(date -u +%F)"
echo
echo "| Grid | Digits | Passes | Wall | CPU | Peak | Load before, after | Target |"
echo "|---|---:|---:|---:|---:|---:|---|---|"
missed=0
for n in "${sides[@]}"; do
  before=$(load)
  /usr/bin/time -f '%e %U %S %M' -o "$tmp/time" "$cli" "$n" "$n" --count --stats >"$tmp/out" || {
    echo "$n x $n: the count failed" >&2
    missed=1
    continue
  }
  after=$(load)
  read -r wall user sys kb <"$tmp/time"
  digits=$(sed -n 's/^count: //p' "$tmp/out" | tr -d '\n' | wc -c)
  passes=$(sed -n 's/^passes: //p' "$tmp/out")
  mb=$((kb / 1024))
  read -r most_s most_mb < <(target "$n")
  verdict="—"
  if ((most_s > 0)); then
    verdict="met"
    if awk -v w="$wall" -v t="$most_s" 'BEGIN { exit !(w > t) }' || ((most_mb > 0 && mb > most_mb)); then
      verdict="MISSED"
      missed=1
    fi
    verdict="$verdict (${most_s} s$( ((most_mb > 0)) && echo ", $most_mb MB"))"
  fi
  printf '| %d x %d | %s | %s | %.1f s | %.1f s | %d MB | %s, %s | %s |\n' "$n" "$n" "$digits" "$passes" \
    "$wall" "$(awk -v u="$user" -v s="$sys" 'BEGIN { print u + s }')" "$mb" "$before" "$after" "$verdict"
done
exit "$missed"
