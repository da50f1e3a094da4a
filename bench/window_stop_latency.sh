#!/usr/bin/env bash
# How soon Esc stops a run in the window: starts it on a virtual X display,
# runs 再帰関数 on 15 x 15 (no path for hours, so the run is always busy),
# presses Esc after a second and times until the caption is back, which
# happens when the run has ended. The target is 200 ms; the window test only
# checks a generous 2 s, so a busy machine cannot fail it.
#
#   bench/window_stop_latency.sh [ZENKORA] [ROUNDS]   (default build/app/zenkora, 5)
#
# Prints each round in ms, then the median. Needs Xvfb, xdpyinfo, xdotool.
set -euo pipefail

bin=${1:-build/app/zenkora}
rounds=${2:-5}
# shellcheck source=tests/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../tests/lib.sh"
require_tools Xvfb xdpyinfo xdotool
start_work latency
xvfb_session 1280x800x24

"$bin" >"$work/app.log" 2>&1 &
track $!
win=$(find_window 'ver\.1\.01')
[[ -n $win ]] || die "no window: $(cat "$work/app.log")"
caption=$(xdotool getwindowname "$win")
eval "$(xdotool getwindowgeometry --shell "$win")"
click() { xdotool mousemove $((X + $1)) $((Y + $2)) click 1; }
click 70 35; xdotool key ctrl+a; xdotool type 15
click 166 35; xdotool key ctrl+a; xdotool type 15

times=()
for ((r = 1; r <= rounds; ++r)); do
  click 512 34   # 再帰関数
  sleep 1
  [[ $(xdotool getwindowname "$win") != "$caption" ]] || die "the run did not start"
  start=$(date +%s%N)
  xdotool key Escape
  until [[ $(xdotool getwindowname "$win") == "$caption" ]]; do
    (($(date +%s%N) - start < 10000000000)) || die "no stop within 10 s"
  done
  ms=$((($(date +%s%N) - start) / 1000000))
  echo "round $r: $ms ms"
  times+=("$ms")
  sleep 0.3
done
printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR] = $1} END {print "median: " a[int((NR + 1) / 2)] " ms"}'
