#!/usr/bin/env bash
# Finds its way through a whole 7 x 7 run on the sheet as a person would, on
# a virtual X display, and checks what the screen shows against the
# runner's listing of the same run, drawn here as the sheet draws a tile
# (lines 2 units wide, square ends): 高速列挙 on 7 x 7, then Ctrl+End shows
# the last path's tile, Ctrl+Home the first's, Ctrl+G the tile of path
# 54,321, a double click opens it large, the save dialog says how many
# tiles the image holds, and Ctrl+- three times shows many more tiles a row.
#
#   xvfb_sheet_test.sh ZENKORA ZENKORA_CLI [--shots DIR]
#
# --shots DIR saves zenkora-tile.png (the opened tile) and
# zenkora-zoom25.png (the window at 25 %) there. Needs Xvfb, xdotool,
# ImageMagick and python3.
set -u

usage="usage: xvfb_sheet_test.sh ZENKORA ZENKORA_CLI [--shots DIR]"
bin=${1:?$usage}
cli=${2:?$usage}
shift 2

# shellcheck source=tests/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
read_shots_option "$@"
require_tools Xvfb xdpyinfo xdotool import convert compare python3
start_work sheet
xvfb_session 1400x1000x24

"$cli" 7 7 --search fast --list >"$work/listing.txt" || die "the runner could not list 7 x 7"
[ "$(tail -n 1 "$work/listing.txt")" = "solutions: 111712" ] || die "the runner listed $(tail -n 1 "$work/listing.txt")"
# Path n's moves, as the runner lists them.
moves_of() { sed -n "${1}p" "$work/listing.txt"; }

open_window "$bin"
# The sheet's box shows its viewport from (25, 72) of the layout; at the
# top left scroll position that is the sheet's point (2, 8).
vx=$((wx + 25)); vy=$((cy + 72))

# The tile of path n drawn as the sheet draws it: its start cell's point
# 10 pixels in from the top left of a 141 x 141 white square.
reference() { draw_tile_reference 7 "$(moves_of "$1")" "$work/ref$1.ppm"; }
# The screen's 141 x 141 square whose start point (10 in) is at ($2, $3)
# in screenshot $1, against the reference of path $4.
tile_matches() {
  reference "$4"
  convert "$work/$1.png" -crop "141x141+$(($2 - 10))+$(($3 - 10))" +repage "$work/tile$4.png"
  [ "$(compare -metric AE "$work/tile$4.png" "$work/ref$4.ppm" null: 2>&1)" = "0" ]
}
# The screen position of the top left corner of the selected tile's frame
# in screenshot $1, or nothing.
frame_corner() { frame_corner_in "$work/$1.png" "$vx" "$vy"; }
# Checks that the selected tile on the screen is path $1's, as listed.
expect_selected_tile() {
  local corner fx fy
  shot "selected$1"
  corner=$(frame_corner "selected$1")
  if [ -z "$corner" ]; then fail "$2: no selected tile on the screen"; return; fi
  read -r fx fy <<<"$corner"
  # The frame lies on the tile's box, 20 up and left of its start point.
  if tile_matches "selected$1" $((fx + 20)) $((fy + 20)) "$1"; then
    pass "$2: path $1's tile, drawn exactly"
  else
    fail "$2: the tile at $((fx + 20)),$((fy + 20)) is not path $1 as listed"
  fi
}

# ---- 高速列挙 on 7 x 7
click 70 35; xdotool key ctrl+a; xdotool type 7
click 166 35; xdotool key ctrl+a; xdotool type 7
xdotool key ctrl+f
if wait_caption "完了"; then pass "7 x 7 run: $(caption)"; else fail "7 x 7 run: caption \"$(caption)\""; fi
# The sheet takes the focus by a click on its margin, where no tile is.
xdotool mousemove $((vx + 4)) $((vy + 4)) click 1
sleep 0.3

xdotool key ctrl+End
sleep 0.5
expect_selected_tile 111712 "Ctrl+End"
xdotool key ctrl+Home
sleep 0.5
shot home
if tile_matches home $((vx + 30 - 2)) $((vy + 30 - 8)) 1; then
  pass "Ctrl+Home: path 1's tile at the sheet's top left"
else
  fail "Ctrl+Home: the top left tile is not path 1 as listed"
fi

xdotool key ctrl+g
if answer_dialog 経路へ移動 "$win" 54321; then
  sleep 0.5
  expect_selected_tile 54321 "Ctrl+G 54321"
else
  fail "Ctrl+G asked nothing"
fi

# ---- a double click opens the selected tile large
corner=$(frame_corner selected54321)
if [ -n "$corner" ]; then
  read -r fx fy <<<"$corner"
  xdotool mousemove $((fx + 80)) $((fy + 80)) click --repeat 2 --delay 100 1
  viewer=$(find_window '^経路 54,321 / 111,712$' "$win")
  if [ -n "$viewer" ]; then
    pass "a double click opened path 54,321 large"
    if [ -n "$shots" ]; then
      sleep 0.5
      mkdir -p "$shots"
      import -window "$viewer" "$shots/zenkora-tile.png"
    fi
    xdotool windowfocus --sync "$viewer" key Right
    if [ -n "$(find_window '^経路 54,322 / 111,712$' "$win")" ]; then
      pass "the right arrow steps to path 54,322"
    else
      fail "the right arrow did not step to the next path"
    fi
    xdotool key Escape
  else
    fail "a double click opened no viewer"
  fi
fi

# ---- the save dialog says how many tiles the image holds
xdotool windowfocus --sync "$win"
xdotool key ctrl+s
dialog=$(find_window '先頭の 7,810 本' "$win")
if [ -n "$dialog" ]; then
  pass "the save dialog says: $(xdotool getwindowname "$dialog")"
  xdotool windowfocus --sync "$dialog" key Escape
else
  fail "no save dialog saying that the image holds the first 7,810 tiles"
fi
sleep 0.5

# ---- 25 %: the tiles fill the width, many more to a row
# Blue pixels near the top of the box, just right of where the last of the
# five tiles a row ends at 100 % (x 788) and the twentieth at 25 % (796).
blue_right() {
  convert "$work/$1.png" -crop "10x150+$((vx + 790))+$vy" +repage txt:- | grep -ci '#0000FF'
}
xdotool windowfocus --sync "$win"
xdotool mousemove $((vx + 4)) $((vy + 4)) click 1
xdotool key ctrl+Home
sleep 0.3
shot full
for _ in 1 2 3; do xdotool key ctrl+minus; sleep 0.2; done
sleep 0.5
shot zoom25
if [ "$(blue_right full)" -eq 0 ] && [ "$(blue_right zoom25)" -gt 0 ]; then
  pass "at 25 % the tiles reach the right of the box"
else
  fail "at 25 % no more tiles to a row ($(blue_right full) and $(blue_right zoom25) blue pixels)"
fi
if [ -n "$shots" ]; then
  font=$(fc-match "Noto Sans CJK JP" --format='%{file}' 2>/dev/null)
  # There is no window manager to draw a title bar: a strip shows the
  # caption.
  convert "$work/zoom25.png" -crop "${ww}x${wh}+$wx+$wy" +repage \
    -background '#d4d8e0' -gravity north -splice 0x26 \
    ${font:+-font "$font"} -pointsize 13 -fill black -gravity northwest \
    -annotate +8+5 "$(caption)" "$shots/zenkora-zoom25.png"
fi

xdotool key ctrl+q
for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$app_pid" 2>/dev/null; then fail "Ctrl+Q did not end the program"; else pass "Ctrl+Q ended the program"; fi

finish sheet
