#!/usr/bin/env bash
# The sheet of a grid with more paths than a run keeps, as a person would
# use it on a virtual X display: 高速列挙 on 9 x 9 opens all 2,688,307,514
# tiles at once, computed when shown; Ctrl+G 1000000000 and Ctrl+End show
# the tiles of those paths exactly as the runner's --path gives them, and
# the opened tile's right arrow steps on. On 12 x 12, past 64 bits, Ctrl+End
# and Ctrl+G 18446744073709551617 show those paths' tiles as the runner gives
# them. With --shots DIR it also shows 11 x 11's last tile and saves
# zenkora-computed-9x9.png, zenkora-computed-11x11.png and
# zenkora-computed-12x12.png there.
#
#   xvfb_computed_test.sh ZENKORA ZENKORA_CLI [--shots DIR]
#
# Needs Xvfb, xdotool, ImageMagick and python3.
set -u

usage="usage: xvfb_computed_test.sh ZENKORA ZENKORA_CLI [--shots DIR]"
bin=${1:?$usage}
cli=${2:?$usage}
shift 2

# shellcheck source=tests/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
read_shots_option "$@"
require_tools Xvfb xdpyinfo xdotool import convert compare python3
start_work computed
xvfb_session 1400x1000x24

open_window "$bin"
vx=$((wx + 25)); vy=$((cy + 72))

# Path $2 of the $1 x $1 grid, as the runner unranks it, drawn as the
# sheet draws it at 100 %.
reference() {
  "$cli" "$1" "$1" --path "$2" >"$work/moves$2.txt" || return 1
  draw_tile_reference "$1" "$(cat "$work/moves$2.txt")" "$work/ref$2.ppm"
}
frame_corner() { frame_corner_in "$work/$1.png" "$vx" "$vy"; }
# Checks that the selected tile of the $1 x $1 sheet on the screen is path
# $2's, as the runner unranks it.
expect_selected_tile() {
  local corner fx fy size
  shot "selected$2"
  corner=$(frame_corner "selected$2")
  if [ -z "$corner" ]; then fail "$3: no selected tile on the screen"; return; fi
  read -r fx fy <<<"$corner"
  size=$((20 * ($1 - 1) + 21))
  if ! reference "$1" "$2"; then fail "$3: the runner gave no path $2"; return; fi
  convert "$work/selected$2.png" -crop "${size}x${size}+$((fx + 10))+$((fy + 10))" +repage "$work/tile$2.png"
  if [ "$(compare -metric AE "$work/tile$2.png" "$work/ref$2.ppm" null: 2>&1)" = "0" ]; then
    pass "$3: path $2's tile, drawn exactly"
  else
    fail "$3: the selected tile is not path $2 as the runner gives it"
  fi
}
# Opens $1 x $1 with 高速列挙 and waits for the caption to say so.
open_grid() {
  xdotool windowfocus --sync "$win"
  click 70 35; xdotool key ctrl+a; xdotool type "$1"
  click 166 35; xdotool key ctrl+a; xdotool type "$1"
  xdotool key ctrl+f
  if wait_caption "表示時に計算 · 解 $2"; then pass "$1 x $1: $(caption)"; else fail "$1 x $1: caption \"$(caption)\""; fi
  xdotool mousemove $((vx + 4)) $((vy + 4)) click 1
  sleep 0.3
}
caption_shot() {  # the window of screenshot $1 with its caption above, as $2
  local font
  font=$(fc-match "Noto Sans CJK JP" --format='%{file}' 2>/dev/null)
  convert "$work/$1.png" -crop "${ww}x${wh}+$wx+$wy" +repage \
    -background '#d4d8e0' -gravity north -splice 0x26 \
    ${font:+-font "$font"} -pointsize 13 -fill black -gravity northwest \
    -annotate +8+5 "$(caption)" -colors 64 "$2"
}

# ---- 9 x 9: all 2,688,307,514 tiles
open_grid 9 2,688,307,514
xdotool key ctrl+g
if answer_dialog 経路へ移動 "$win" 1000000000; then
  sleep 1
  expect_selected_tile 9 1000000000 "Ctrl+G 1000000000"
  [ -n "$shots" ] && { mkdir -p "$shots"; caption_shot selected1000000000 "$shots/zenkora-computed-9x9.png"; }
else
  fail "Ctrl+G asked nothing"
fi

# ---- the opened tile steps on through computed paths
corner=$(frame_corner selected1000000000)
if [ -n "$corner" ]; then
  read -r fx fy <<<"$corner"
  xdotool mousemove $((fx + 80)) $((fy + 80)) click --repeat 2 --delay 100 1
  viewer=$(find_window '^経路 1,000,000,000 / 2,688,307,514$' "$win")
  if [ -n "$viewer" ]; then
    xdotool windowfocus --sync "$viewer" key Right
    if [ -n "$(find_window '^経路 1,000,000,001 / 2,688,307,514$' "$win")" ]; then
      pass "the opened tile's right arrow steps to path 1,000,000,001"
    else
      fail "the right arrow did not step to the next path"
    fi
    xdotool key Escape
  else
    fail "a double click opened no viewer"
  fi
fi

xdotool windowfocus --sync "$win"
xdotool mousemove $((vx + 4)) $((vy + 4)) click 1
xdotool key ctrl+End
sleep 1
expect_selected_tile 9 2688307514 "Ctrl+End"

# ---- 11 x 11's last tile, for the pictures
if [ -n "$shots" ]; then
  open_grid 11 1,445,778,936,756,068
  xdotool key ctrl+End
  sleep 2
  shot end11
  caption_shot end11 "$shots/zenkora-computed-11x11.png"
fi

# ---- 12 x 12: tiles numbered past 2^64
open_grid 12 29,725,924,602,729,604,016
xdotool key ctrl+End
sleep 2
expect_selected_tile 12 29725924602729604016 "12 x 12 Ctrl+End"
[ -n "$shots" ] && caption_shot selected29725924602729604016 "$shots/zenkora-computed-12x12.png"
xdotool key ctrl+g
if answer_dialog 経路へ移動 "$win" 18446744073709551617; then
  sleep 2
  expect_selected_tile 12 18446744073709551617 "12 x 12 Ctrl+G 2^64 + 1"
else
  fail "Ctrl+G on 12 x 12 asked nothing"
fi

xdotool windowfocus --sync "$win"
xdotool key ctrl+q
for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$app_pid" 2>/dev/null; then fail "Ctrl+Q did not end the program"; else pass "Ctrl+Q ended the program"; fi

finish computed
