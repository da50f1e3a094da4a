#!/usr/bin/env bash
# Uses the window's menus and its larger powers once as a person would, on
# a virtual X display: finds the client area below the menu bar and the
# controls in their places, counts the paths of 9 x 9 and of ９ x 16 as
# typed, finds that abc typed starts nothing, draws 5 random paths and finds
# their tiles and count, saves the sheet as PNG through the file dialog and
# compares it pixel for pixel with zenkora-cli --sheet, opens the export
# with Ctrl+E from a size box, stops a 7 x 7 run with the status bar's 中止
# and another with Esc and reads the caption, and enlarges the window.
#
#   xvfb_menu_test.sh ZENKORA ZENKORA_CLI [--shots DIR]
#
# --shots DIR saves zenkora-menu.png (a menu open), zenkora-file-dialog.png
# (the export's file dialog), zenkora-progress.png (a 7 x 7 run going on,
# a tile selected, the progress in the status bar), zenkora-stopped.png
# (after the stopped 7 x 7 run) and zenkora-done.png (a 6 x 6 run complete,
# the tile selected during it) there. Needs Xvfb, xdotool and ImageMagick.
set -u

bin=${1:?usage: xvfb_menu_test.sh ZENKORA ZENKORA_CLI [--shots DIR]}
cli=${2:?usage: xvfb_menu_test.sh ZENKORA ZENKORA_CLI [--shots DIR]}
shift 2

# shellcheck source=tests/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
read_shots_option "$@"
require_tools Xvfb xdpyinfo xdotool import convert compare
start_work menu
xvfb_session 1400x1000x24

"$bin" >"$work/app.log" 2>&1 &
app_pid=$!
track "$app_pid"
win=$(find_window 'ver\.1\.01')
[ -n "$win" ] || { echo "FAIL: the window did not appear"; cat "$work/app.log"; exit 1; }
sleep 1
geometry() {
  eval "$(xdotool getwindowgeometry --shell "$win")"
  wx=$X; wy=$Y; ww=$WIDTH; wh=$HEIGHT
}
geometry

# The screen, and the caption as it was then.
shot() {
  xdotool getwindowname "$win" >"$work/$1.caption"
  import -window root "$work/$1.png"
}
# The first screen row from y0 down (at most n rows) where column x is white.
first_white_row() {
  local img=$1 x=$2 y0=$3 n=$4
  convert "$work/$img.png" -crop "1x$n+$x+$y0" +repage -depth 8 txt:- |
    awk -F'[,:]' '/#FFFFFF/ { print $2; exit }' | sed 's/ //g' | { read -r r && echo $((y0 + r)); }
}
# The last row of the sheet (white or blue) in column x, from y0 down.
last_sheet_row() {
  local img=$1 x=$2 y0=$3 n=$4
  convert "$work/$img.png" -crop "1x$n+$x+$y0" +repage -depth 8 txt:- |
    awk -F'[,:]' 'NR > 1 { if ($0 ~ /#FFFFFF|#0000FF/) last = $2; else if (last != "") exit } END { print last }' |
    { read -r r && echo $((y0 + r)); }
}
click() { xdotool mousemove $((wx + $1)) $((cy + $2)) click 1; }
choose_size() {
  click 70 35; xdotool key ctrl+a; xdotool type "$1"
  click 166 35; xdotool key ctrl+a; xdotool type "$2"
}
caption() { xdotool getwindowname "$win"; }
# Saves the window from screenshot $1 as $shots/$2, under a strip that
# shows its caption at the time, there being no window manager to draw a
# title bar.
save_shot() {
  local font
  font=$(fc-match "Noto Sans CJK JP" --format='%{file}' 2>/dev/null)
  mkdir -p "$shots"
  convert "$work/$1.png" -crop "${ww}x${wh}+$wx+$wy" +repage \
    -background '#d4d8e0' -gravity north -splice 0x26 \
    ${font:+-font "$font"} -pointsize 13 -fill black -gravity northwest \
    -annotate +8+5 "$(cat "$work/$1.caption")" "$shots/$2"
}
wait_caption() {  # waits up to 60 s for the caption to contain $1
  for _ in $(seq 600); do case $(caption) in *"$1"*) return 0 ;; esac; sleep 0.1; done
  return 1
}
wait_found() {  # waits up to 60 s for a run to have found $1 paths
  local found
  for _ in $(seq 600); do
    found=$(caption | sed -n 's/.* · 解 \([0-9,]*\).*/\1/p' | tr -d ,)
    [ "${found:-0}" -ge "$1" ] && return 0
    sleep 0.1
  done
  return 1
}

# ---- the client area below the menu bar, and the controls in their places
if [ "$ww" -eq 901 ]; then pass "the window is 901 wide"; else fail "the window is $ww wide"; fi
# A 5 x 5 run makes the sheet white and taller than its box. The sheet's
# visible top is the box's inside edge, 72 below the client area's top, at
# a column left of the print box where nothing else is white.
cy=$((wy + 30))   # a first guess, good enough to click the buttons' middles
shot before
top=$(first_white_row before $((wx + 230)) "$wy" 200)
# Without a sheet yet the box shows the window's grey: run first.
xdotool mousemove $((wx + 408)) $((wy + 60)) >/dev/null
for guess in 20 25 30 35 40; do
  cy=$((wy + guess))
  choose_size 5 5
  click 408 34
  sleep 2
  shot run5x5
  top=$(first_white_row run5x5 $((wx + 230)) "$wy" 200)
  [ -n "$top" ] && break
done
if [ -z "$top" ]; then
  fail "no white sheet found below the menu bar"
else
  cy=$((top - 72))
  menu=$((cy - wy))
  if [ "$menu" -ge 15 ] && [ "$menu" -le 60 ]; then pass "the menu bar is $menu high above the client area"
  else fail "the client area starts $menu below the window's top"; fi
  left=$(convert "$work/run5x5.png" -crop "200x1+$wx+$((cy + 200))" +repage -depth 8 txt:- |
    awk -F'[,:]' '/#FFFFFF/ { print $1; exit }')
  if [ "$left" = "25" ]; then pass "the sheet's box starts 25 from the client area's left"
  else fail "the sheet's box starts ${left:-nowhere} from the left"; fi
  bottom=$(last_sheet_row run5x5 $((wx + 230)) "$top" 600)
  below=$((wh - menu - 532))
  if [ -n "$bottom" ] && [ $((bottom - cy)) -ge 480 ] && [ $((bottom - cy)) -le 511 ] && [ "$below" -ge 0 ] && [ "$below" -le 40 ]; then
    pass "the client area is 532 high: the box ends at $((bottom - cy)), $below for the status bar"
  else
    fail "the box's white ends at ${bottom:-?} - $cy, $below left below 532"
  fi
fi
shot layout
# The count box shows 104 after the 5 x 5 run; クリア empties it.
crop_count() { convert "$work/$1.png" -crop "141x43+$((wx + 700))+$((cy + 16))" +repage "$work/$2.png"; }
crop_count layout count104
click 616 34   # クリア
sleep 0.5
shot cleared
crop_count cleared count_empty
if [ "$(compare -metric AE "$work/count104.png" "$work/count_empty.png" null: 2>&1)" != "0" ]; then
  pass "クリア sits where it sat: it emptied the count box"
else
  fail "clicking where クリア sits changed nothing"
fi

# Presses key $2 in the window whose name matches $1 and waits until it
# has gone; status 1 when no such window shows.
dismiss() {
  local id
  id=$(find_window "$1" "$win")
  [ -n "$id" ] || return 1
  xdotool windowfocus --sync "$id" key "$2"
  for _ in $(seq 50); do xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || break; sleep 0.1; done
}

# How many pure blue (path) pixels a w x h screen crop at x, y holds.
blue_pixels() {
  convert "$work/$1.png" -crop "$4x$5+$2+$3" +repage -depth 8 txt:- | grep -c '#0000FF'
}

# ---- 経路の数を数える on 9 x 9: a message, and the caption keeps the count
choose_size 9 9
xdotool key ctrl+n
if wait_caption "9 × 9 の経路: 2,688,307,514"; then
  pass "9 x 9 counted: $(caption)"
else
  fail "after 経路の数を数える on 9 x 9 the caption is \"$(caption)\""
fi
if dismiss '^経路の数$' Return; then pass "the count is shown in a message box"
else fail "no message box showed the count"; fi

# ---- sizes as typed: full-width ９ and 16, which no item shows, count
# 9 x 16; abc starts nothing and marks its box
choose_size "９" 16
xdotool key ctrl+n
if wait_caption "9 × 16 の経路: "; then
  pass "９ and 16 typed count 9 x 16: $(caption)"
else
  fail "after ９ and 16 typed and 経路の数を数える the caption is \"$(caption)\""
fi
dismiss '^経路の数$' Return
before=$(caption)
shot before_abc
crop_count before_abc count_before_abc
choose_size abc 5
click 408 34   # ４進数
sleep 1.5
shot abc
crop_count abc count_abc
if [ "$(caption)" = "$before" ] &&
   [ "$(compare -metric AE "$work/count_before_abc.png" "$work/count_abc.png" null: 2>&1)" = "0" ]; then
  pass "abc typed starts nothing"
else
  fail "abc typed started something: the caption is \"$(caption)\""
fi
marked=$(convert "$work/abc.png" -crop "49x31+$((wx + 56))+$((cy + 20))" +repage -depth 8 txt:- | grep -ci '#FFD8D8')
if [ "$marked" -gt 20 ]; then pass "the rows box with abc is marked"; else fail "the rows box with abc is not marked"; fi

# ---- ランダムな経路 with 5: five tiles on the sheet and 5 in the count box
choose_size 5 5
xdotool key ctrl+r
if ! answer_dialog ランダムな経路 "$win" 5; then
  fail "ランダムな経路… asked nothing"
else
  if wait_caption "完了 · 抽選 5 本 (全 104 本から) · シード "; then
    pass "5 random paths drawn: $(caption)"
  else
    fail "after ランダムな経路 with 5 the caption is \"$(caption)\""
  fi
  sleep 0.5
  shot sampled
  # A sheet point (x, y) lies on the screen at (wx + 23 + x, cy + 64 + y):
  # the box's inner corner shows the sheet's point (2, 8). Tile n of a
  # 5 x 5 grid starts at (30 + 120 (n - 1), 30), its path leaving the corner.
  tiles=""
  for n in 1 2 3 4 5 6; do
    [ "$(blue_pixels sampled $((wx + 23 + 30 + 120 * (n - 1))) $((cy + 64 + 30)) 8 8)" -gt 0 ] && tiles="$tiles$n"
  done
  if [ "$tiles" = "12345" ]; then pass "tiles 1 to 5 drawn, the sixth place empty"
  else fail "tiles drawn at places \"$tiles\", not 12345"; fi
  # The count box against the same box with 5 typed into it.
  crop_count sampled count_sampled
  click 770 37; xdotool key ctrl+a; xdotool type 5; xdotool key Tab
  sleep 0.5
  shot typed5
  crop_count typed5 count_typed5
  if [ "$(compare -metric AE "$work/count_sampled.png" "$work/count_typed5.png" null: 2>&1)" = "0" ] &&
     [ "$(compare -metric AE "$work/count_sampled.png" "$work/count_empty.png" null: 2>&1)" != "0" ]; then
    pass "the count box shows 5, as when 5 is typed into it"
  else
    fail "the count box after 5 draws differs from a typed 5"
  fi
fi

# ---- a menu open, for the screenshot
if [ -n "$shots" ]; then
  choose_size 5 5
  click 408 34
  sleep 2
  xdotool mousemove $((wx + 30)) $((wy + menu / 2)) click 1
  sleep 0.7
  # Resting on the first item shows its tip in the status bar.
  xdotool mousemove $((wx + 90)) $((wy + menu + 12))
  sleep 0.7
  shot menu
  save_shot menu zenkora-menu.png
  xdotool key Escape
  sleep 0.3
fi

# ---- シートを画像で保存… equals zenkora-cli --sheet for the same run
choose_size 4 5
click 512 34   # 再帰関数
wait_caption "完了" && pass "4 x 5 run complete: $(caption)" || fail "4 x 5: caption \"$(caption)\""
xdotool key ctrl+s
sleep 1.5
xdotool type --delay 20 "$work/window.png"
xdotool key Return
for _ in $(seq 100); do [ -s "$work/window.png" ] && break; sleep 0.1; done
sleep 0.5
"$cli" 4 5 --search recursive --sheet "$work/cli.png" >/dev/null
if [ -s "$work/window.png" ] && [ "$(compare -metric AE "$work/window.png" "$work/cli.png" null: 2>&1)" = "0" ]; then
  pass "the saved sheet equals zenkora-cli --sheet pixel for pixel"
else
  fail "the saved sheet differs from zenkora-cli --sheet ($(compare -metric AE "$work/window.png" "$work/cli.png" null: 2>&1))"
fi

# ---- Ctrl+E with a size box focused opens the export: the text field's
# own Ctrl+E (the end of the line) gives way to the menu item
click 70 35
xdotool key ctrl+e
if [ -n "$(find_window '^PDF に書き出す$' "$win")" ]; then
  pass "Ctrl+E in the rows box opened the export"
  sleep 1
  if [ -n "$shots" ]; then
    shot dialog
    save_shot dialog zenkora-file-dialog.png
  fi
  dismiss '^PDF に書き出す$' Escape
else
  fail "Ctrl+E in the rows box opened nothing"
fi

# ---- the status bar's 中止 stops a run as Esc does: the caption says
# stopped, with the count of the total
choose_size 7 7
click 408 34   # ４進数
sleep 2
# 中止 lies left of the zoom, at the bar's right end: clicked from the right
# until it is met (the other fields take no clicks).
for x in $(seq 20 12 140); do
  xdotool mousemove $((wx + ww - x)) $((wy + wh - 14)) click 1
  sleep 0.3
  case $(caption) in *"中止 · 解"*) break ;; esac
done
if wait_caption "中止 · 解"; then pass "中止 in the status bar stopped the run: $(caption)"
else fail "after 中止 the caption is \"$(caption)\""; fi

# ---- Esc during a 7 x 7 run: the caption says stopped, with the count of
# the total
choose_size 7 7
click 512 34
sleep 4   # long enough for the first tiles, far from the run's end
# A tile selected during the run (the seventh, once there are ten): its
# field in the status bar, beside the progress.
wait_found 10
click 330 270
sleep 0.5
if [ -n "$shots" ]; then
  shot progress
  save_shot progress zenkora-progress.png
fi
xdotool key Escape
if wait_caption "中止 · 解"; then
  title=$(caption)
  case $title in
    *"中止 · 解 "[0-9]*" / 111,712 ("*"%)") pass "stopped 7 x 7: $title" ;;
    *) fail "stopped 7 x 7: \"$title\"" ;;
  esac
else
  fail "after Esc the caption is \"$(caption)\""
fi
if [ -n "$shots" ]; then
  sleep 0.5
  shot stopped
  save_shot stopped zenkora-stopped.png
fi

# ---- a tile selected during a 6 x 6 run: after it, its field counts all
# the run's paths
choose_size 6 6
click 512 34
wait_found 100
click 330 270
if wait_caption "完了"; then pass "6 x 6 run complete: $(caption)"
else fail "6 x 6: caption \"$(caption)\""; fi
if [ -n "$shots" ]; then
  sleep 0.5
  shot done
  save_shot done zenkora-done.png
fi

# ---- the window enlarged shows a larger sheet box
choose_size 5 5
click 408 34
sleep 2
shot small
small_bottom=$(last_sheet_row small $((wx + 230)) $((cy + 72)) 900)
xdotool windowsize "$win" "$ww" $((wh + 200))
sleep 1
shot large
large_bottom=$(last_sheet_row large $((wx + 230)) $((cy + 72)) 900)
if [ -n "$small_bottom" ] && [ -n "$large_bottom" ] && [ $((large_bottom - small_bottom)) -ge 150 ]; then
  pass "200 more height gives the box $((large_bottom - small_bottom)) more"
else
  fail "the box did not grow with the window (${small_bottom:-?} -> ${large_bottom:-?})"
fi

xdotool key ctrl+q
for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$app_pid" 2>/dev/null; then fail "終了 (Ctrl+Q) did not end the program"; else pass "終了 (Ctrl+Q) ended the program"; fi
app_pid=""

finish menu
