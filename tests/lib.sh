# shellcheck shell=bash
# Sourced by the scripts that use the programs from outside: the window on a
# virtual X display (tests/app/xvfb_*.sh, bench/window_stop_latency.sh) and
# the print jobs (tests/print/*.sh). One way to skip for want of a tool, one
# work folder with one cleanup, one tally of checks, one virtual display.
# The sourcing script owns $work and the variables set here.
# shellcheck disable=SC2034

# xdotool matches window names character by character only in a UTF-8
# locale, and the names are Japanese; a bare environment has none.
export LC_ALL=C.UTF-8

# Reads a window test's options after its programs: --shots DIR, where it
# saves its screenshots, into $shots (empty without it).
read_shots_option() {
  shots=""
  while [ $# -gt 0 ]; do
    case $1 in
      --shots) shots=$2; shift 2 ;;
      *) echo "unknown argument: $1" >&2; exit 2 ;;
    esac
  done
}

# Ends the script as skipped: exit status 77, which ctest reports as such.
skip() {
  echo "SKIP: $*"
  exit 77
}

# Skips the script unless every tool named is installed.
require_tools() {
  local tool
  for tool; do
    command -v "$tool" >/dev/null || skip "$tool is missing (see scripts/packages)"
  done
}

# Makes the folder $work (named after $1) and removes it when the script
# exits, after ending every process given to track and running the
# script's on_cleanup, when it has one. KEEP=1 keeps the folder. The
# window keeps its settings in $work/config, never in the user's.
tracked_pids=()
start_work() {
  work=$(mktemp -d "${TMPDIR:-/tmp}/zenkora-${1:-test}.XXXXXX")
  export XDG_CONFIG_HOME=$work/config
  trap finish_work EXIT
}
track() { tracked_pids+=("$@"); }
finish_work() {
  local pid
  for pid in "${tracked_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  if declare -F on_cleanup >/dev/null; then on_cleanup || true; fi
  [[ -n ${KEEP:-} ]] || rm -rf "$work"
}

# A script that goes on after a failed check: pass and fail tell each
# check, finish ends the script with the tally (status 1 if any failed).
failures=0
pass() { echo "ok: $*"; }
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
# check NAME EXPECTED ACTUAL: passes when the two are the same, else fails
# showing both.
check() {
  if [[ $2 == "$3" ]]; then
    pass "$1"
  else
    fail "$(printf '%s\n  expected: %q\n  actual:   %q' "$1" "$2" "$3")"
  fi
}
finish() {
  if ((failures == 0)); then
    echo "all $1 checks passed"
    exit 0
  fi
  echo "$failures $1 check(s) failed"
  exit 1
}
# A script that stops at its first failure.
die() {
  echo "FAILED: $*" >&2
  exit 1
}

# Starts Xvfb on a free display of the given screen size (default
# 1280x800x24), with its log in $work/xvfb.log, and waits until it answers.
# Without -noreset it would reset when its last client leaves, and a second
# launch could find no display. Sets xvfb_pid and DISPLAY on success; returns
# 1 when it does not answer within 30 s.
# REQUIRES: start_work has run; Xvfb and xdpyinfo are installed.
xvfb_start() {
  Xvfb -displayfd 3 -noreset -screen 0 "${1:-1280x800x24}" -nolisten tcp \
    3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  track "$xvfb_pid"
  local _
  for _ in $(seq 300); do
    [[ -s $work/display ]] && xdpyinfo -display ":$(cat "$work/display")" >/dev/null 2>&1 && break
    sleep 0.1
  done
  xdpyinfo -display ":$(cat "$work/display" 2>/dev/null)" >/dev/null 2>&1 || return 1
  DISPLAY=":$(cat "$work/display")"
  export DISPLAY
}

# The virtual display a window test or bench runs on: xvfb_start, or the
# script ends with Xvfb's log; the window then shows there, not offscreen.
xvfb_session() {
  if ! xvfb_start "$@"; then
    cat "$work/xvfb.log" >&2
    die "Xvfb did not start"
  fi
  unset QT_QPA_PLATFORM
}

# Starts the window's program $1 on the virtual display, its output in
# $work/window.log, tracked; sets app_pid, and win to the id of its main
# window. Returns 1 when no window appears.
start_window() {
  QT_QPA_PLATFORM=xcb "$1" >"$work/window.log" 2>&1 &
  app_pid=$!
  track "$app_pid"
  win=$(find_window 'ver\.1\.01')
  [[ -n $win ]]
}

# Starts the window's program $1 as the sheet scripts drive it, its output
# in $work/app.log, and waits for it to settle; sets app_pid, win, its place
# and size (wx, wy, ww, wh), and cy, the row where its stored layout begins
# (from the screenshot $work/launch.png); with shot NAME, caption,
# wait_caption TEXT (up to 60 s) and click X Y (in the layout) to use on it.
# Exits the script when no window appears.
open_window() {
  "$1" >"$work/app.log" 2>&1 &
  app_pid=$!
  track "$app_pid"
  win=$(find_window 'ver\.1\.01')
  [ -n "$win" ] || { echo "FAIL: the window did not appear"; cat "$work/app.log"; exit 1; }
  sleep 1
  eval "$(xdotool getwindowgeometry --shell "$win")"
  wx=$X; wy=$Y; ww=$WIDTH; wh=$HEIGHT
  shot() { import -window root "$work/$1.png"; }
  caption() { xdotool getwindowname "$win"; }
  wait_caption() {
    for _ in $(seq 600); do case $(caption) in *"$1"*) return 0 ;; esac; sleep 0.1; done
    return 1
  }
  click() { xdotool mousemove $((wx + $1)) $((cy + $2)) click 1; }
  shot launch
  cy=$(layout_top "$work/launch.png" "$wx" "$wy")
}

# Types the text $3 into the dialog named $1 (a window other than $2),
# over what its field held, and presses Return; returns 1 when no such
# dialog appears.
answer_dialog() {
  local dialog
  dialog=$(find_window "^$1\$" "$2")
  [ -n "$dialog" ] || return 1
  xdotool windowfocus --sync "$dialog" key ctrl+a
  xdotool type "$3"
  xdotool key Return
}

# Prints the id of a visible window whose name matches the pattern $1 (and
# is not $2), waiting up to 15 s; nothing when none appears.
find_window() {
  local id="" _
  for _ in $(seq 150); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | grep -vx "${2:-}" | head -n 1) || true
    [[ -n $id ]] && break
    sleep 0.1
  done
  echo "$id"
}

# Prints the screen row where the stored layout of the window at screen
# position ($2, $3) begins, below its menu bar, in screenshot $1: the count
# box's white inside begins 18 rows below the layout's top, and nothing
# above it in its column is white.
layout_top() {
  local first
  first=$(convert "$1" -crop "1x200+$(($2 + 770))+$3" +repage -depth 8 txt:- |
    awk -F'[,:]' '/#FFFFFF/ && first == "" { first = $2 } END { print first }')
  echo $(($3 + ${first:-18} - 18))
}

# Draws the tile of a path of a SIDE x SIDE grid whose moves are the letters
# $2 as the sheet draws it at 100 % (lines 2 units wide, square ends), into
# the PPM file $3: its start cell's point 10 pixels in from the top left of
# a white square of 20 * (SIDE - 1) + 21 pixels.
draw_tile_reference() {
  python3 - "$1" "$2" "$3" <<'PY'
import sys
side, moves, out = int(sys.argv[1]), sys.argv[2], sys.argv[3]
margin, pitch = 10, 20
size = pitch * (side - 1) + 2 * margin + 1
pixels = bytearray(b"\xff" * (size * size * 3))
def fill(left, top, right, bottom):
    for y in range(max(top, 0), min(bottom, size)):
        for x in range(max(left, 0), min(right, size)):
            pixels[3 * (y * size + x):3 * (y * size + x) + 3] = b"\x00\x00\xff"
step = {"R": (1, 0), "D": (0, 1), "L": (-1, 0), "U": (0, -1)}
px = py = margin
points = [(0, 0)]
for m in moves:
    dx, dy = step[m]
    points.append((points[-1][0] + dx, points[-1][1] + dy))
# A line 2 wide from point to point reaches one unit past each end; the
# first, from the start to itself, is a 2 x 2 dot.
for cx, cy in points:
    qx, qy = margin + pitch * cx, margin + pitch * cy
    fill(min(px, qx) - 1, min(py, qy) - 1, max(px, qx) + 1, max(py, qy) + 1)
    px, py = qx, qy
with open(out, "wb") as f:
    f.write(b"P6 %d %d 255\n" % (size, size) + bytes(pixels))
PY
}

# Prints the screen position of the top left corner of the selected tile's
# frame (orange) in screenshot $1, inside the sheet's viewport, whose top
# left is the screen's ($2, $3); nothing when there is none.
frame_corner_in() {
  convert "$1" -crop "820x400+$2+$3" +repage -depth 8 txt:- |
    awk -F'[,: ]+' -v x0="$2" -v y0="$3" '/#FF8000/ {
      if (!seen || $2 < y || ($2 == y && $1 < x)) { x = $1; y = $2; seen = 1 } }
      END { if (seen) print x + x0, y + y0 }'
}
