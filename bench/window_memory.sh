#!/usr/bin/env bash
# Peak memory of the window through a whole fast run that keeps every path:
# starts it on a virtual X display, runs 高速列挙 on ROWS x COLS (8 x 8:
# 67,590,888 paths, each kept at two bits a move, 1.08 GB), waits for the
# run to end, goes to the last tile (Ctrl+End) and reads the process's
# peak resident memory (VmHWM). Fails above LIMIT_MB (default 1200). On a
# grid of more paths than a run keeps (9 x 9 to 12 x 12) 高速列挙 opens
# their sheet computed when shown instead, which it waits for likewise and
# then pages up from the last tile (LIMIT_MB=300 for those).
#
#   bench/window_memory.sh [ZENKORA] [ROWS COLS]   (default build/app/zenkora, 8 8)
#
# Needs Xvfb, xdpyinfo and xdotool.
set -euo pipefail

bin=${1:-build/app/zenkora}
rows=${2:-8}
cols=${3:-8}
limit_mb=${LIMIT_MB:-1200}
# shellcheck source=tests/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../tests/lib.sh"
require_tools Xvfb xdpyinfo xdotool
start_work memory
xvfb_session 1280x800x24

open_window "$bin"
pid=$app_pid
click 70 35; xdotool key ctrl+a; xdotool type "$rows"
click 166 35; xdotool key ctrl+a; xdotool type "$cols"

echo "$(nproc) cores; load $(cut -d' ' -f1-3 /proc/loadavg)"
start=$(date +%s)
xdotool key ctrl+f
until [[ $(xdotool getwindowname "$win") == *"完了"* || $(xdotool getwindowname "$win") == *"表示時に計算"* ]]; do
  (($(date +%s) - start < 3600)) || die "the run did not end within an hour"
  kill -0 "$pid" 2>/dev/null || die "the program ended: $(cat "$work/app.log")"
  sleep 1
done
seconds=$(($(date +%s) - start))
# The last tile, three billion pixels down on 8 x 8, drawn on the screen.
click 40 80
xdotool key ctrl+End
sleep 1
for _ in 1 2 3 4 5; do xdotool key Prior; sleep 0.3; done
caption=$(xdotool getwindowname "$win")
peak_kb=$(awk '/VmHWM/ { print $2 }' "/proc/$pid/status")
echo "$rows x $cols: ${caption##*   —   } in about $seconds s"
echo "peak resident memory: $((peak_kb / 1024)) MB (limit $limit_mb MB)"
xdotool key ctrl+q
((peak_kb <= limit_mb * 1024)) || die "over the limit"
