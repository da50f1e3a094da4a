#!/usr/bin/env bash
# The window against what its surroundings may do to it, on a virtual X
# display: started with its standard streams closed, it holds them on
# /dev/null, so that no file it saves takes their place; a settings file
# that is a FIFO neither holds up the launch nor the close; SIGTERM during
# PDF に書き出す… ends the program with the export's temporary file removed.
#
#   xvfb_faults_test.sh ZENKORA
#
# Needs Xvfb, xdpyinfo and xdotool.
set -u

bin=${1:?usage: xvfb_faults_test.sh ZENKORA}

# shellcheck source=tests/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
require_tools Xvfb xdpyinfo xdotool
start_work faults
xvfb_session 1400x1000x24

# Takes the program just started in the background: sets pid and win, the
# window once it shows; status 1 when it does not.
launched() {
  pid=$!
  track "$pid"
  win=$(find_window 'ver\.1\.01')
  [ -n "$win" ]
}

# Waits up to 30 s for process $1 to end; status 1 if it has not.
ended() {
  local _
  for _ in $(seq 300); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.1; done
  return 1
}

# ---- closed standard streams are held on /dev/null
"$bin" <&- >&- 2>&- &
if ! launched; then
  fail "with its standard streams closed the window did not appear"
else
  held=$(for fd in 0 1 2; do readlink "/proc/$pid/fd/$fd"; done | sort -u | xargs)
  check "the closed streams are held on /dev/null" "/dev/null" "$held"
  xdotool windowfocus --sync "$win" key ctrl+q
  ended "$pid" && pass "終了 ends it" || fail "終了 did not end it"
fi

# ---- a FIFO as the settings file is passed over, at the launch and at the
# close, each saying so on standard error
mkdir -p "$XDG_CONFIG_HOME/zenkora"
# The first launch above saved its settings there.
rm -f "$XDG_CONFIG_HOME/zenkora/zenkora.conf"
mkfifo "$XDG_CONFIG_HOME/zenkora/zenkora.conf"
"$bin" 2>"$work/fifo.log" &
if ! launched; then
  fail "with a FIFO for its settings the window did not appear"
else
  pass "with a FIFO for its settings the window appeared"
  xdotool windowfocus --sync "$win" key ctrl+q
  ended "$pid" && pass "with a FIFO for its settings 終了 ends it" || fail "the close is held up by the FIFO"
fi
check "the FIFO is passed over twice, each on a line" 2 \
  "$(grep -c "^zenkora: the settings file $XDG_CONFIG_HOME/zenkora/zenkora.conf is not a regular file; it is ignored$" "$work/fifo.log")"
rm "$XDG_CONFIG_HOME/zenkora/zenkora.conf"

# ---- SIGTERM during PDF に書き出す… removes the file being written beside
# the target: all 111,712 tiles of 7 x 7 take seconds to write
"$bin" 2>"$work/app.log" &
launched || die "the window did not appear: $(cat "$work/app.log")"
eval "$(xdotool getwindowgeometry --shell "$win")"
# The size boxes' middles, below a menu bar of about 25.
for box in 70 166; do
  xdotool mousemove $((X + box)) $((Y + 60)) click 1
  xdotool key ctrl+a
  xdotool type 7
done
xdotool key ctrl+f
for _ in $(seq 1200); do
  case $(xdotool getwindowname "$win") in *完了*) break ;; esac
  sleep 0.1
done
case $(xdotool getwindowname "$win") in
  *"完了 · 解 111,712"*) pass "7 x 7 listed" ;;
  *) die "7 x 7 was not listed: $(xdotool getwindowname "$win")" ;;
esac
mkdir "$work/export"
xdotool windowfocus --sync "$win" key ctrl+e
answer_dialog 'PDF に書き出す' "$win" "$work/export/tiles.pdf" || die "PDF に書き出す… asked nothing"
for _ in $(seq 600); do
  compgen -G "$work/export/.tiles.pdf.*" >/dev/null && break
  [ -e "$work/export/tiles.pdf" ] && break
  sleep 0.05
done
if compgen -G "$work/export/.tiles.pdf.*" >/dev/null; then
  kill -TERM "$pid"
  status=0
  wait "$pid" || status=$?
  check "SIGTERM during the export: status" 143 "$status"
  check "SIGTERM during the export leaves nothing" "" "$(ls -A "$work/export")"
else
  echo "skipped SIGTERM during the export: it was written before the signal"
fi

finish faults
