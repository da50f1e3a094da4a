#!/usr/bin/env bash
# The window's searches against the runner's: whole runs, in turns, pair by
# pair. The window runs on a virtual X display, started once, as a user
# would run one search after another in it, each run started by its key or
# button and waited for until the caption says 完了. A run goes on without
# sleeping on the window's thread, so its wall time is read off the kernel's
# accounting of that thread: the time it ran plus the time it waited for a
# CPU, between before the key and after 完了 (polling the caption would add
# its own lag); its CPU time is what all the window's threads ran
# meanwhile. Each runner run is a whole zenkora-cli process, timed from its
# start (loading Qt, about 0.03 s, included) to its end. Both must
# find the same number of paths. Prints, for each case, the medians and the
# median of the pair-by-pair ratios window / runner, wall and CPU, and
# whether the wall ratio is within LIMIT (default 1.3); after an 8 x 8 case,
# the window's peak resident memory against LIMIT_MB (default 1200).
#
#   bench/window_vs_runner.sh [ZENKORA [ZENKORA_CLI [CASE...]]]
#
# A CASE is SEARCH:ROWSxCOLS[:PAIRS], SEARCH one of fast (the menu's
# 高速列挙, the runner's --search fast), recursive (再帰関数) and counter
# (４進数); PAIRS defaults to 5. Default cases:
#   fast:7x7:11 fast:8x8:3 recursive:6x6 recursive:6x7:3 counter:5x6:11
# Each case starts with one run of each, not counted. Times are wall and CPU
# seconds: on a loaded machine the wall times stretch, the ratios less.
# Exit status 1 when a target is missed or the counts differ.
#
# Needs Xvfb, xdpyinfo, xdotool, ImageMagick (import) and python3.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bin=${1:-$root/build/app/zenkora}
cli=${2:-$root/build/cli/zenkora-cli}
shift $(($# > 2 ? 2 : $#))
cases=("$@")
((${#cases[@]} > 0)) || cases=(fast:7x7:11 fast:8x8:3 recursive:6x6 recursive:6x7:3 counter:5x6:11)
limit=${LIMIT:-1.3}
limit_mb=${LIMIT_MB:-1200}

# shellcheck source=tests/lib.sh
source "$root/tests/lib.sh"
require_tools Xvfb xdpyinfo xdotool import python3
[[ -x $bin ]] || die "no window program at $bin"
[[ -x $cli ]] || die "no runner at $cli"
start_work window-vs-runner
xvfb_session 1280x800x24

# Runs a command and prints "WALL CPU" of the process, CPU from the
# kernel's accounting of it alone, then what it wrote to stdout.
cat >"$work/timed.py" <<'EOF'
import os, subprocess, sys, time
start = time.perf_counter()
p = subprocess.Popen(sys.argv[1:], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
out = p.stdout.read()
_, _, usage = os.wait4(p.pid, 0)
wall = time.perf_counter() - start
print(f"{wall:.4f} {usage.ru_utime + usage.ru_stime:.4f}")
sys.stdout.write(out.decode())
EOF

# "RAN WAITED CPU": nanoseconds the window's thread has run and waited for
# a CPU so far, and all its threads have run.
thread_ns() {
  awk '{ printf "%s %s ", $1, $2 }' "/proc/$pid/task/$pid/schedstat"
  cat /proc/"$pid"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%.0f\n", s }'
}
caption() { xdotool getwindowname "$win"; }

open_window "$bin"
pid=$app_pid
size() {
  click 70 35; xdotool key ctrl+a; xdotool type "$1"
  click 166 35; xdotool key ctrl+a; xdotool type "$2"
}

# One run in the window: クリア first, so that the caption's 完了 is this
# run's; prints "WALL CPU FOUND".
window_run() {
  click 616 34
  local waited=0
  while [[ $(caption) == *"完了"* ]]; do
    sleep 0.05
    ((++waited < 200)) || die "クリア did not clear the caption"
  done
  local before after text
  before=$(thread_ns)
  case $1 in
    fast) xdotool key ctrl+f ;;
    recursive) click 512 34 ;;
    counter) click 408 34 ;;
  esac
  until text=$(caption) && [[ $text == *"完了"* ]]; do
    kill -0 "$pid" 2>/dev/null || die "the window ended: $(cat "$work/app.log")"
    # Seldom: the polls would take CPU from the window, which shares this
    # session's share of the machine with them.
    sleep 0.25
  done
  after=$(thread_ns)
  local found=${text##*解 }
  echo "$before $after ${found//,/}" |
    awk '{ printf "%.4f %.4f %s\n", ($4 + $5 - $1 - $2) / 1e9, ($6 - $3) / 1e9, $7 }'
}

# One whole runner process: prints "WALL CPU FOUND".
runner_run() {
  python3 "$work/timed.py" "$cli" "$2" "$3" --search "$1" >"$work/runner.out"
  echo "$(head -n 1 "$work/runner.out") $(awk '/^solutions:/ { print $2 }' "$work/runner.out")"
}

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.4f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

echo "$(nproc) cores; window $bin; runner $cli"
failed=0
for c in "${cases[@]}"; do
  IFS=: read -r search grid pairs <<<"$c"
  rows=${grid%x*}
  cols=${grid#*x}
  pairs=${pairs:-5}
  case $search in fast | recursive | counter) ;; *) die "unknown search in $c" ;; esac
  size "$rows" "$cols"
  : >"$work/pairs"
  load0=$(cut -d' ' -f1-3 /proc/loadavg)
  for ((i = 0; i <= pairs; i++)); do
    read -r ww wc wf < <(window_run "$search")
    read -r rw rc rf < <(runner_run "$search" "$rows" "$cols")
    [[ $wf == "$rf" ]] || { echo "$c: the window found $wf paths, the runner $rf"; failed=1; }
    ((i > 0)) && echo "$ww $wc $rw $rc" >>"$work/pairs"
  done
  load1=$(cut -d' ' -f1-3 /proc/loadavg)
  read -r ww wc rw rc rwall rcpu < <(
    for col in 1 2 3 4; do awk -v c=$col '{ print $c }' "$work/pairs" | median; done | tr '\n' ' '
    awk '{ print $1 / $3 }' "$work/pairs" | median | tr '\n' ' '
    awk '{ print $2 / $4 }' "$work/pairs" | median)
  printf '%-16s %d pairs, %s paths; load %s -> %s\n' "$search $rows x $cols" "$pairs" "$rf" "$load0" "$load1"
  printf '  window %8.3f s wall %8.3f s CPU\n  runner %8.3f s wall %8.3f s CPU\n' "$ww" "$wc" "$rw" "$rc"
  printf '  ratio  %8.3f wall   %8.3f CPU (medians of the pairs)' "$rwall" "$rcpu"
  if awk -v r="$rwall" -v l="$limit" 'BEGIN { exit !(r <= l) }'; then
    echo "  within $limit"
  else
    echo "  OVER $limit"
    failed=1
  fi
  if ((rows == 8 && cols == 8)); then
    peak_kb=$(awk '/VmHWM/ { print $2 }' "/proc/$pid/status")
    printf '  the window'"'"'s peak resident memory so far: %d MB (limit %d MB)\n' \
      $((peak_kb / 1024)) "$limit_mb"
    ((peak_kb <= limit_mb * 1024)) || failed=1
  fi
done
xdotool key ctrl+q
exit "$failed"
