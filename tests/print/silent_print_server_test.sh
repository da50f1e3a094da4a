#!/usr/bin/env bash
# zenkora-cli --print against a print server that takes the connection and
# never answers (fake_print_server.py silent, bounded to two minutes):
# the wait ends with "did not answer" after the printer's time limit, and
# Ctrl-C ends it at once. Usage: silent_print_server_test.sh ZENKORA-CLI
set -euo pipefail

cli=$1
# shellcheck source=tests/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
require_tools python3
start_work silent

python3 "$(dirname "${BASH_SOURCE[0]}")/fake_print_server.py" "$work/port" "$work/log" silent &
track $!
for _ in $(seq 100); do [[ -s $work/port ]] && break; sleep 0.1; done
[[ -s $work/port ]] || die "the listener did not start"
export CUPS_SERVER=127.0.0.1:$(cat "$work/port")

# Left alone, the wait ends at the printer's time limit (seconds, not a
# minute); timeout only catches a hang.
status=0
timeout 60 "$cli" 3 3 --print >"$work/out" 2>"$work/err" || status=$?
((status == 1)) || die "exit status $status, not 1: $(cat "$work/err")"
grep -q 'did not answer' "$work/err" || die "unclear message: $(cat "$work/err")"
[[ $(cat "$work/out") == "solutions: 0" ]] || die "no count told: $(cat "$work/out")"
echo "silent server reported: $(cat "$work/err")"

# Ctrl-C during the wait ends it as it ends a run.
"$cli" 3 3 --print >"$work/out" 2>"$work/err" &
pid=$!
sleep 1
kill -INT "$pid"
status=0
wait "$pid" || status=$?
((status == 130)) || die "exit status $status after Ctrl-C, not 130: $(cat "$work/err")"
grep -q 'stopped' "$work/err" || die "Ctrl-C did not end the wait: $(cat "$work/err")"
echo PASSED
