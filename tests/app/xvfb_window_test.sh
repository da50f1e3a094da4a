#!/usr/bin/env bash
# Uses the window once as a person would, on a virtual X display: checks
# its size and caption, clicks "４進数" and looks for the two 2 x 2 tiles
# in the screenshot, runs 5 x 5, then a long 6 x 6 run that must show a
# rising count and stop on Esc, a 15 x 15 run whose caption shows the work
# rising and that Esc ends (within 2 s: a bound only a real fault breaks; the
# latency itself is measured by bench/window_stop_latency.sh), and closes
# the window idle and during a run; the program must end with exit code 0
# both times, and with exit code 1 and a message when it finds no display.
#
#   xvfb_window_test.sh ZENKORA [--save-5x5 FILE.png] [--keep DIR]
#
# Needs Xvfb, xdpyinfo, xdotool, ImageMagick (import, convert) and python3
# (to send the window manager's close request, there being no window
# manager).
set -u

bin=${1:?usage: xvfb_window_test.sh ZENKORA [--save-5x5 FILE.png] [--keep DIR]}
shift
save5x5=""
keep=""
while [ $# -gt 0 ]; do
  case $1 in
    --save-5x5) save5x5=$2; shift 2 ;;
    --keep) keep=$2; shift 2 ;;
    *) echo "unknown argument: $1" >&2; exit 2 ;;
  esac
done

# shellcheck source=tests/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
require_tools Xvfb xdpyinfo xdotool import convert python3
start_work window
app_pid=""
# Called by the cleanup at exit.
# shellcheck disable=SC2317
on_cleanup() {
  if [ -n "$keep" ]; then mkdir -p "$keep" && cp "$work"/*.png "$keep"/ 2>/dev/null; fi
}

# Start-up that fails shows why and ends with exit code 1: the program did
# not do its job.
for display in "" ":9999"; do
  msg=$(env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY="$display" "$bin" 2>&1)
  rc=$?
  if [ $rc -eq 1 ] && [ -n "$msg" ]; then pass "no display \"$display\": message and exit code 1"
  else fail "no display \"$display\": exit code $rc, message \"$msg\""; fi
done

xvfb_session 1280x800x24

caption="Zenkora２   ver.1.01      ( by Zenkora developers   2026.4.8 )"
win=""; wx=0; wy=0; cy=0

launch() {
  "$bin" >"$work/app.log" 2>&1 &
  app_pid=$!
  track "$app_pid"
  win=""
  for _ in $(seq 100); do
    for id in $(xdotool search --onlyvisible --name 'ver\.1\.01' 2>/dev/null); do
      [ "$(xdotool getwindowname "$id")" = "$caption" ] && win=$id
    done
    [ -n "$win" ] && break
    sleep 0.1
  done
  [ -n "$win" ] || { fail "no window with the caption \"$caption\""; cat "$work/app.log"; exit 1; }
  eval "$(xdotool getwindowgeometry --shell "$win")"
  wx=$X; wy=$Y
  sleep 0.5
  # The stored layout lies below the menu bar. The count box's white inside
  # begins 18 rows below the layout's top (16, and its 2-pixel frame), and
  # nothing above it in that column is white.
  import -window root "$work/launch.png"
  local first
  first=$(convert "$work/launch.png" -crop "1x200+$((wx + 770))+$wy" +repage -depth 8 txt:- |
    awk -F'[,:]' '/#FFFFFF/ { print $2; exit }')
  cy=$((wy + ${first:-18} - 18))
  if [ "$WIDTH" = 901 ] && [ $((HEIGHT - (cy - wy))) -ge 532 ]; then
    pass "window is 901 wide, with 532 or more below its menu bar ($((cy - wy)) high)"
  else
    fail "window is ${WIDTH}x${HEIGHT}, layout at $((cy - wy))"
  fi
}

# Asks the window to close as a window manager would: WM_DELETE_WINDOW.
send_close() {
  python3 - "$win" <<'EOF'
import ctypes, sys
x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x.XCloseDisplay.argtypes = [ctypes.c_void_p]
class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]
class Event(ctypes.Union):
    _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]
d = x.XOpenDisplay(None)
e = Event()
e.xclient.type = 33  # ClientMessage
e.xclient.window = int(sys.argv[1])
e.xclient.message_type = x.XInternAtom(d, b"WM_PROTOCOLS", 0)
e.xclient.format = 32
e.xclient.data[0] = x.XInternAtom(d, b"WM_DELETE_WINDOW", 0)
x.XSendEvent(d, int(sys.argv[1]), 0, 0, ctypes.byref(e))
# A round trip, not a flush: a client that leaves right after a flush can
# have its last request dropped by a busy server.
x.XSync(d, 0)
x.XCloseDisplay(d)
EOF
}

# Asks the window to close and waits for the program to end; its exit code
# must be 0.
close_and_check_exit() {
  local what=$1
  send_close
  local start=$SECONDS
  while kill -0 "$app_pid" 2>/dev/null && [ $((SECONDS - start)) -lt 10 ]; do sleep 0.1; done
  if kill -0 "$app_pid" 2>/dev/null; then
    fail "$what: the program still runs 10 s after the close request"
    kill "$app_pid"
  else
    wait "$app_pid"
    local rc=$?
    if [ $rc -eq 0 ]; then pass "$what: program ended with exit code 0"; else fail "$what: exit code $rc"; fi
  fi
  app_pid=""
}

shot() { import -window root "$work/$1.png"; }

# Pixels of colour (ImageMagick hex, e.g. #0000FF) in the w x h box at
# (x, y) of a screenshot.
count_colour() {
  convert "$work/$1.png" -crop "$4x$5+$2+$3" +repage txt:- | grep -ci "$6"
}
# Screen position of a point of the result sheet while the box is scrolled
# to the top: the box sits at (24, 71), its frame is 1 pixel, the image at
# (-2, -8) inside it.
sheet_x() { echo $((wx + 24 + 1 - 2 + $1)); }
sheet_y() { echo $((cy + 71 + 1 - 8 + $1)); }
# The sheet is blue within 3 pixels of (x, y), or white there.
expect_sheet() {
  local sx=$1 sy=$2 colour=$3 what=$4 n
  n=$(count_colour "$5" $(($(sheet_x "$sx") - 3)) $(($(sheet_y "$sy") - 3)) 7 7 "$colour")
  if [ "$n" -gt 0 ]; then pass "$what"; else fail "$what (no $colour near sheet point $sx,$sy)"; fi
}
crop() { convert "$work/$1.png" -crop "$4x$5+$(($2 + wx))+$(($3 + cy))" +repage "$work/$6.png"; }
same() { [ "$(compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1)" = "0" ]; }
click() { xdotool mousemove $((wx + $1)) $((cy + $2)) click 1; }
choose_size() {  # types a size into both boxes' text fields
  click 70 35; xdotool key ctrl+a; xdotool type "$1"
  click 166 35; xdotool key ctrl+a; xdotool type "$2"
}

# ---- first launch: the short runs, then an idle close
launch
shot idle
crop idle 568 21 96 27 button3_idle
crop idle 700 16 141 43 count_empty

click 408 34   # ４進数
sleep 1
shot run2x2
expect_sheet 40 30 "#0000FF" "first 2 x 2 tile's top edge is blue" run2x2
expect_sheet 90 40 "#0000FF" "second 2 x 2 tile's left edge is blue" run2x2
expect_sheet 60 40 "#FFFFFF" "the sheet between the tiles is white" run2x2
n=$(count_colour run2x2 "$(sheet_x 30)" "$(sheet_y 125)" 20 20 "#FFFFFF")
if [ "$n" -eq 0 ]; then pass "the sheet ends below the first row"; else fail "white sheet below the first 2 x 2 row"; fi
crop run2x2 700 16 141 43 count_2x2
if same count_2x2 count_empty; then fail "the count box still looks empty after 2 x 2"; else pass "the count box shows a count"; fi

choose_size 5 5
click 408 34
sleep 1.5
shot run5x5
# 5 x 5 tiles are 120 wide, seven to a row: tile 8 starts the second row.
expect_sheet 30 30 "#0000FF" "5 x 5: tile 1 drawn" run5x5
expect_sheet 750 30 "#0000FF" "5 x 5: tile 7 drawn" run5x5
expect_sheet 30 150 "#0000FF" "5 x 5: tile 8 starts the second row" run5x5
if [ -n "$save5x5" ]; then
  import -window "$win" "$save5x5" && pass "saved $save5x5"
fi
close_and_check_exit "idle close"

# ---- second launch: a long run stays alive, stops on Esc, and a close
# during a run ends the program
launch
# A 6 x 6 counter run takes half a minute.
choose_size 6 6
click 408 34
sleep 2
shot long1
sleep 1
shot long2
crop long1 700 16 141 43 count_long1
crop long2 700 16 141 43 count_long2
crop long2 568 21 96 27 button3_long
if same count_long1 count_long2; then fail "the count did not change in a second of a long run"; else pass "the count rises during a long run"; fi
if same button3_long button3_idle; then fail "クリア is not locked during a run"; else pass "クリア is locked during a run"; fi
expect_sheet 30 30 "#0000FF" "tiles appear during a long run" long2

xdotool key Escape
stopped=""
for i in $(seq 20); do
  sleep 0.1
  shot after_esc
  crop after_esc 568 21 96 27 button3_after
  if same button3_after button3_idle; then stopped=$i; break; fi
done
if [ -n "$stopped" ]; then pass "Esc ended the run within $((stopped * 100)) ms (+ screenshot time)"; else fail "the run still went on 2 s after Esc"; fi
sleep 1
shot after_esc2
crop after_esc 700 16 141 43 count_esc1
crop after_esc2 700 16 141 43 count_esc2
if same count_esc1 count_esc2; then pass "the count stays put after Esc"; else fail "the count still changes after Esc"; fi

# A 15 x 15 search finds no path for hours: the caption shows the work
# going on, and Esc ends the run.
choose_size 15 15
click 512 34
sleep 1
title1=$(xdotool getwindowname "$win")
sleep 1
title2=$(xdotool getwindowname "$win")
case $title1 in *実行中*) pass "15 x 15: the caption shows the run" ;; *) fail "15 x 15: caption \"$title1\"" ;; esac
if [ "$title1" != "$title2" ]; then pass "15 x 15: the work shown rises"; else fail "15 x 15: the caption did not change in a second"; fi
esc_start=$(date +%s%N)
xdotool key Escape
esc_ms=""
while [ $((($(date +%s%N) - esc_start) / 1000000)) -le 2000 ]; do
  # The caption drops the running figures the moment the run ends.
  if ! xdotool getwindowname "$win" | grep -q 実行中; then
    esc_ms=$((($(date +%s%N) - esc_start) / 1000000)); break
  fi
  sleep 0.01
done
if [ -n "$esc_ms" ]; then pass "15 x 15: Esc ended the run in $esc_ms ms"
else fail "15 x 15: the run still went on 2 s after Esc"; fi

click 408 34
sleep 1
close_and_check_exit "close during a run"

finish window
