#!/usr/bin/env bash
# Holds whole runs of zenkora-cli against the bare transcriptions of the same
# searches (bare_counter, bare_recursive, bare_fast): the counter search on
# 5 x 6, the recursive search on 6 x 6 and the fast search on 7 x 7.
#   1. the runner and the transcription must list the same solutions;
#   2. they are timed side by side, in turns, ROUNDS times: the transcription
#      as the compiler makes it ("bare"), the same with every clear and copy
#      a C library call as in the searches ("bare-libc", GCC on x86-64
#      only; not for the fast search, which clears nothing), the runner
#      (every tile drawn on the headless sheet, the solutions listed) and,
#      for the first two, the runner also writing the sheet to a PNG;
#   3. search_bench times the search with controls that do nothing against
#      the runner's host (drawing, count text, keep-alive), interleaved.
# Prints medians and ratios, and whether the targets hold: the runner within
# 15% of the transcription (within 1.5 times it for the fast search, whose
# transcription starts in a millisecond where the runner loads Qt), output
# and keep-alive within 10% of the search. Asked for by name, "fast8" times
# zenkora-cli 8 8 --search fast counting all 67,590,888 paths (target 45 s).
# Times are CPU seconds (user + system), which other load on the machine
# disturbs less than wall time; wall time is shown beside them.
#
# Usage: bench/compare.sh [ROUNDS] [WHAT...]
#   ROUNDS  default 5
#   WHAT    any of counter, recursive, fast, output, fast8
#           (default: counter recursive fast output)
# BUILD_DIR overrides the build directory (default build-compare). Uses
# hyperfine when installed (Debian package hyperfine), else /usr/bin/time.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-compare}
rounds=${1:-5}
shift $(($# > 0 ? 1 : 0))
what=("$@")
[ ${#what[@]} -gt 0 ] || what=(counter recursive fast output)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "Building Release in $build ..."
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DZENKORA_BUILD_BENCH=ON \
  > "$work/cmake.log" || { cat "$work/cmake.log"; exit 1; }
cmake --build "$build" -j2 --target zenkora-cli bare_counter bare_recursive bare_fast search_bench \
  > "$work/build.log" || { tail -30 "$work/build.log"; exit 1; }
# Only where the compiler knows how to make them.
cmake --build "$build" -j2 --target bare_counter_libc bare_recursive_libc \
  > "$work/build.log" 2>&1 || true
cli=$build/cli/zenkora-cli

fail=0
if command -v hyperfine > /dev/null; then timer=hyperfine; else timer=time; fi
echo "Timer: $timer; $rounds rounds; $(nproc) cores; load $(cut -d' ' -f1-3 /proc/loadavg)"

# Times one run of a command, appending "wall cpu" to a file.
time_once() {
  local out=$1; shift
  if [ "$timer" = hyperfine ]; then
    hyperfine -N --runs 1 --style none --export-csv "$work/one.csv" "$*" > /dev/null
    # command,mean,stddev,median,user,system,min,max
    tail -n 1 "$work/one.csv" | awk -F, '{ printf "%.4f %.4f\n", $2, $5 + $6 }' >> "$out"
  else
    /usr/bin/time -f "%e %U %S" -o "$work/one.time" "$@" > /dev/null
    awk '{ printf "%.4f %.4f\n", $1, $2 + $3 }' "$work/one.time" >> "$out"
  fi
}

# Median of column $2 of file $1.
median() {
  sort -g -k"$2","$2" "$1" | awk -v c="$2" '{ v[NR] = $c } END {
    if (NR % 2) print v[(NR + 1) / 2]; else printf "%.4f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }

# verdict RATIO LIMIT NAME
verdict() {
  if awk -v r="$1" -v l="$2" 'BEGIN { exit !(r <= l) }'; then
    echo "  target met:    $3 = $1 <= $2"
  else
    echo "  target MISSED: $3 = $1 > $2"
    fail=1
  fi
}

# compare_runs SEARCH ROWS COLS LIMIT [SHEET_LIMIT]: the runner against
# bare_SEARCH; with SHEET_LIMIT, the runner writing its sheet too.
compare_runs() {
  local search=$1 rows=$2 cols=$3 limit=$4 sheetLimit=${5:-}
  local bare=$build/bench/bare_$search
  echo
  echo "== $search search, $rows x $cols"

  "$cli" "$rows" "$cols" --search "$search" --list > "$work/runner.txt"
  "$bare" "$rows" "$cols" > "$work/bare.txt"
  if cmp -s "$work/runner.txt" "$work/bare.txt"; then
    echo "  same listing: $(tail -n 1 "$work/bare.txt"), in the same order"
  else
    echo "  LISTINGS DIFFER:"
    diff "$work/runner.txt" "$work/bare.txt" | head -5
    fail=1
    return
  fi

  local names=(bare runner)
  local cmds=("$bare $rows $cols" "$cli $rows $cols --search $search --list")
  if [ -n "$sheetLimit" ]; then
    names+=(runner+sheet)
    cmds+=("$cli $rows $cols --search $search --list --sheet $work/sheet.png")
  fi
  local libc=""
  if [ "$search" != fast ] && [ -x "${bare}_libc" ]; then
    libc=${#names[@]}
    names+=(bare-libc)
    cmds+=("${bare}_libc $rows $cols")
  fi
  local count=${#names[@]}
  rm -f "$work"/t.*
  for ((r = 0; r < rounds; ++r)); do
    for ((i = 0; i < count; ++i)); do
      # shellcheck disable=SC2086
      time_once "$work/t.$i" ${cmds[$i]}
    done
  done

  local bareWall bareCpu libcCpu=""
  bareWall=$(median "$work/t.0" 1)
  bareCpu=$(median "$work/t.0" 2)
  [ -n "$libc" ] && libcCpu=$(median "$work/t.$libc" 2)
  printf "  %-14s %9s %9s %10s %10s %15s\n" "" "wall s" "cpu s" "wall/bare" "cpu/bare" "cpu/bare-libc"
  for ((i = 0; i < count; ++i)); do
    local wall cpu
    wall=$(median "$work/t.$i" 1)
    cpu=$(median "$work/t.$i" 2)
    printf "  %-14s %9.3f %9.3f %10s %10s %15s\n" "${names[$i]}" "$wall" "$cpu" \
      "$(ratio "$wall" "$bareWall")" "$(ratio "$cpu" "$bareCpu")" \
      "$([ -n "$libcCpu" ] && ratio "$cpu" "$libcCpu")"
  done
  verdict "$(ratio "$(median "$work/t.1" 2)" "$bareCpu")" "$limit" "runner cpu / bare cpu"
  [ -z "$sheetLimit" ] ||
    verdict "$(ratio "$(median "$work/t.2" 2)" "$bareCpu")" "$sheetLimit" "runner+sheet cpu / bare cpu"
}

# The fast search counting every path of 8 x 8, every tile drawn.
time_fast8() {
  echo
  echo "== fast search, 8 x 8 counted through"
  rm -f "$work"/t.8
  for ((r = 0; r < rounds; ++r)); do
    time_once "$work/t.8" "$cli" 8 8 --search fast
  done
  local wall cpu
  wall=$(median "$work/t.8" 1)
  cpu=$(median "$work/t.8" 2)
  printf "  zenkora-cli 8 8 --search fast: wall %.1f s, cpu %.1f s (medians of %d)\n" "$wall" "$cpu" "$rounds"
  verdict "$cpu" 45 "cpu seconds"
}

compare_output() {
  local name=$1 rows=$2 cols=$3 step=$4
  echo
  echo "== search_bench $name, $rows x $cols: search alone (Null) and with the runner's output (Drawn)"
  "$build/bench/search_bench" --benchmark_filter="^$name/(Null|Drawn)/rows:$rows/cols:$cols\$" \
    --benchmark_repetitions="$((rounds < 2 ? 2 : rounds))" --benchmark_enable_random_interleaving=true \
    --benchmark_report_aggregates_only=true --benchmark_format=csv 2> /dev/null > "$work/bench.csv"
  # name,iterations,real_time,cpu_time,time_unit,...; the counters follow.
  local null drawn
  null=$(awk -F, -v n="\"$name/Null/rows:$rows/cols:${cols}_median\"" '$1 == n { print $4 }' "$work/bench.csv")
  drawn=$(awk -F, -v n="\"$name/Drawn/rows:$rows/cols:${cols}_median\"" '$1 == n { print $4 }' "$work/bench.csv")
  local steps
  steps=$(awk -F, -v n="\"$name/Null/rows:$rows/cols:${cols}_median\"" -v s="$step" '
    NR == 1 { for (i = 1; i <= NF; ++i) if ($i == "\"" s "\"") c = i }
    $1 == n { printf "%d\n", $c }' "$work/bench.csv")
  printf "  %s per run: Null %.1f ms, Drawn %.1f ms (cpu, median); %d %s a run\n" \
    "$name" "$null" "$drawn" "$steps" "$step"
  printf "  per %s: Null %.1f ns, Drawn %.1f ns\n" "${step%s}" \
    "$(awk -v t="$null" -v s="$steps" 'BEGIN { print t * 1e6 / s }')" \
    "$(awk -v t="$drawn" -v s="$steps" 'BEGIN { print t * 1e6 / s }')"
  verdict "$(ratio "$drawn" "$null")" 1.10 "Drawn / Null"
}

for w in "${what[@]}"; do
  case $w in
    counter) compare_runs counter 5 6 1.15 1.15 ;;
    recursive) compare_runs recursive 6 6 1.15 1.15 ;;
    fast) compare_runs fast 7 7 1.5 ;;
    output)
      compare_output Counter 5 6 replays
      compare_output Recursive 6 6 levels
      ;;
    fast8) time_fast8 ;;
    *) echo "unknown comparison: $w (counter, recursive, fast, output, fast8)" >&2; exit 2 ;;
  esac
done

echo
if [ "$fail" = 0 ]; then echo "All targets met."; else echo "Some targets missed."; fi
exit "$fail"
