#!/usr/bin/env bash
# The window's printing as a person uses it, on a virtual X display, with
# no print server (so that nothing reaches a real printer): exports a 7 x 7
# run's 2,793 pages without a question, is asked before an 8 x 8 export of
# 300,000 random paths (over 10,000 pages) and writes the range it offers,
# prints a 5 x 5 run's numbered pages to a file through Qt's print dialog
# (in Japanese) and reads their numbers back, and opens the print preview.
#
#   xvfb_print_test.sh ZENKORA [--shots DIR]
#
# --shots DIR saves zenkora-print-dialog.png (the dialog, its ページ tab
# open), zenkora-print-preview.png, zenkora-numbered-page.png (the first
# numbered page) and zenkora-large-print.png (the question) there. Needs
# Xvfb, xdotool, ImageMagick and poppler-utils.
set -u

bin=${1:?usage: xvfb_print_test.sh ZENKORA [--shots DIR]}
shift
here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=tests/lib.sh
source "$here/../lib.sh"
read_shots_option "$@"
require_tools Xvfb xdpyinfo xdotool import convert pdfinfo pdftoppm pdftotext python3
start_work print
# The file dialogs propose names in the home folder; no print server
# answers, so the print dialog offers printing to a PDF file only.
export HOME=$work CUPS_SERVER=$work/no-cups.sock
unset PRINTER LPDEST
xvfb_session 1400x1000x24

start_window "$bin" || { echo "FAIL: the window did not appear"; cat "$work/window.log"; exit 1; }
sleep 1
caption() { xdotool getwindowname "$win"; }
wait_caption() {  # waits up to $2 s (default 120) for the caption to contain $1
  for _ in $(seq $((${2:-120} * 10))); do case $(caption) in *"$1"*) return 0 ;; esac; sleep 0.1; done
  return 1
}
# Keys go to the window once it has the focus: the focus starts on ４進数,
# and the sizes are the next two fields.
xdotool mousemove --window "$win" 450 300
sizes() {
  xdotool windowfocus --sync "$win"
  xdotool key --delay 60 Tab ctrl+a; xdotool type "$1"
  xdotool key --delay 60 Tab ctrl+a; xdotool type "$2"
  xdotool key --delay 60 shift+Tab shift+Tab
}
# Presses keys in the window, which may have lost the focus to a dialog.
keys() { xdotool windowfocus --sync "$win" key --delay 60 "$@"; }
pages() { pdfinfo "$1" 2>/dev/null | awk '/^Pages:/ {print $2}'; }
# Saves the screen's part where window $1 lies as $shots/$2.
save_shot() {
  [ -n "$shots" ] || return 0
  mkdir -p "$shots"
  eval "$(xdotool getwindowgeometry --shell "$1")"
  import -window root -crop "${WIDTH}x${HEIGHT}+$X+$Y" +repage "$shots/$2"
}
# Waits up to $2 s for file $1 to be there whole (it is renamed into place).
wait_file() {
  for _ in $(seq $(($2 * 10))); do [ -s "$1" ] && return 0; sleep 0.1; done
  return 1
}

# ---- 7 x 7: 2,793 pages are written without a question
sizes 7 7
keys ctrl+f
if ! wait_caption "完了 · 解 111,712"; then
  fail "7 x 7 did not finish: $(caption)"
else
  keys ctrl+e
  if ! answer_dialog "PDF に書き出す" "$win" "$work/7x7.pdf"; then
    fail "PDF に書き出す… showed no file dialog"
  else
    asked=""
    for _ in $(seq 3000); do
      [ -n "$(xdotool search --onlyvisible --name '^大きな書き出し$' 2>/dev/null)" ] && { asked=yes; break; }
      [ -s "$work/7x7.pdf" ] && break
      sleep 0.1
    done
    if [ -n "$asked" ]; then
      fail "the 7 x 7 export asked about its pages"
      xdotool key Escape
    elif [ "$(pages "$work/7x7.pdf")" = 2793 ]; then
      pass "7 x 7 exported its 2,793 pages without a question"
    else
      fail "the 7 x 7 export wrote $(pages "$work/7x7.pdf") pages"
    fi
  fi
fi

# ---- 8 x 8: 300,000 random paths take 10,715 pages; the export asks first
sizes 8 8
keys ctrl+r
if ! answer_dialog ランダムな経路 "$win" 300000; then
  fail "ランダムな経路… asked nothing"
elif ! wait_caption "完了 · 抽選 300,000 本" 600; then
  fail "the 300,000 random paths did not finish: $(caption)"
else
  t0=$(date +%s)
  keys ctrl+e
  answer_dialog "PDF に書き出す" "$win" "$work/8x8.pdf" || fail "no file dialog for 8 x 8"
  question=$(find_window '^大きな書き出し$' "$win")
  if [ -z "$question" ]; then
    fail "the 8 x 8 export of 10,715 pages asked nothing"
  else
    pass "the 8 x 8 export asked before writing its pages"
    sleep 0.5
    save_shot "$question" zenkora-large-print.png
    # The range it offers: about the first hundred pages.
    xdotool windowfocus --sync "$question" key Return
    if wait_file "$work/8x8.pdf" 300 && n=$(pages "$work/8x8.pdf") && [ "$n" -ge 50 ] && [ "$n" -le 100 ]; then
      pass "the range offered was written: $n pages"
    else
      fail "the range was not written: $(pages "$work/8x8.pdf") pages"
    fi
  fi
fi

# ---- 5 x 5 printed to a file through the print dialog, its pages numbered
# The export lets the window go a moment after its file is in place; sizes
# typed meanwhile go nowhere, and ctrl+f then runs the grid still in the
# boxes. Such a run is stopped and the sizes typed again.
run_5x5() { sizes 5 5; keys ctrl+f; wait_caption "完了 · 解 104" 60; }
if ! run_5x5; then
  keys Escape
  wait_caption "中止 · 解" 60
  run_5x5 || fail "5 x 5 did not finish: $(caption)"
fi
keys ctrl+p
dialog=$(find_window '^印刷$' "$win")
if [ -z "$dialog" ]; then
  fail "印刷… showed no dialog named 印刷"
else
  pass "印刷… shows Qt's print dialog in Japanese"
  xdotool windowfocus --sync "$dialog" key alt+o   # オプション(O): the tabs
  sleep 0.5
  eval "$(xdotool getwindowgeometry --shell "$dialog")"
  # Clicks at a point of the dialog, which opens at this size in this style.
  at() { xdotool mousemove $((X + $1)) $((Y + $2)) click 1; }
  at 197 173   # the ページ tab
  sleep 0.3
  at 30 261    # 番号付き
  at 285 130   # 出力ファイル名
  xdotool key ctrl+a
  xdotool type "$work/numbered.pdf"
  sleep 0.3
  save_shot "$dialog" zenkora-print-dialog.png
  xdotool key Return
  if ! wait_file "$work/numbered.pdf" 60; then
    fail "the print dialog's PDF was not written"
  elif python3 "$here/../print/numbered_pdf_check.py" "$work/numbered.pdf" 1 104; then
    pass "the printed pages hold the numbers 1 to 104 in order, each under its tile"
    if [ -n "$shots" ]; then
      pdftoppm -png -r 60 -f 1 -l 1 -singlefile "$work/numbered.pdf" "$work/page"
      # On a grey ground, as a page on a desk.
      convert "$work/page.png" -bordercolor '#b8bcc4' -border 16 "$shots/zenkora-numbered-page.png"
    fi
  else
    fail "the numbers of the printed pages"
  fi
fi

# ---- the preview of the same pages, and its choice of pages, in Japanese
keys ctrl+shift+p
preview=$(find_window '^印刷のプレビュー' "$win")
if [ -z "$preview" ]; then
  fail "印刷プレビュー… showed no preview named 印刷のプレビュー"
else
  pass "印刷プレビュー… shows Qt's preview in Japanese: $(xdotool getwindowname "$preview")"
  sleep 1
  save_shot "$preview" zenkora-print-preview.png
  xdotool windowfocus --sync "$preview" key Escape
fi
finish print
