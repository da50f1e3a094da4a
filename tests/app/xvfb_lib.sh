# shellcheck shell=bash
# Sourced by the scripts that use the window on a virtual X display.
# $work and xvfb_pid belong to the sourcing script.
# shellcheck disable=SC2154,SC2034

# xdotool matches window names character by character only in a UTF-8
# locale, and the names are Japanese; a bare environment has none.
export LC_ALL=C.UTF-8

# Starts Xvfb on a free display of the given screen size (default
# 1280x800x24), with its log in $work/xvfb.log, and waits until it answers.
# Without -noreset it would reset when its last client leaves, and a second
# launch could find no display. Sets xvfb_pid and DISPLAY on success; returns
# 1 when it does not answer within 30 s.
# REQUIRES: $work names a folder; xdpyinfo is installed.
xvfb_start() {
  Xvfb -displayfd 3 -noreset -screen 0 "${1:-1280x800x24}" -nolisten tcp \
    3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  local _
  for _ in $(seq 300); do
    [[ -s $work/display ]] && xdpyinfo -display ":$(cat "$work/display")" >/dev/null 2>&1 && break
    sleep 0.1
  done
  xdpyinfo -display ":$(cat "$work/display" 2>/dev/null)" >/dev/null 2>&1 || return 1
  DISPLAY=":$(cat "$work/display")"
  export DISPLAY
}
