#!/usr/bin/env bash
# zenkora-cli --print against print servers on the loopback that misbehave
# (fake_print_server.py): each wait is bounded as a whole, Ctrl-C ends it at
# once, a job begun and then stopped is cancelled on the server, and each
# failure is told as what happened. Usage: print_server_faults_test.sh ZENKORA-CLI
set -euo pipefail

cli=$1
here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=tests/lib.sh
source "$here/../lib.sh"
require_tools python3
start_work faults
server_pid=
on_cleanup() { [[ -z $server_pid ]] || kill "$server_pid" 2>/dev/null; }
# No default printer of the user's own may stand in for the server's.
export HOME=$work
unset LPDEST PRINTER

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# Starts the fake server: start_server MODE [OPTIONS]; sets CUPS_SERVER.
start_server() {
  [[ -n $server_pid ]] && kill "$server_pid" 2>/dev/null
  rm -f "$work/port" "$work/log" "$work/log.document"
  python3 "$here/fake_print_server.py" "$work/port" "$work/log" "$@" &
  server_pid=$!
  for _ in $(seq 100); do [[ -s $work/port ]] && break; sleep 0.1; done
  [[ -s $work/port ]] || die "the fake server did not start"
  export CUPS_SERVER=127.0.0.1:$(cat "$work/port")
}

# Prints a 2 x 2 run; sets status and took (milliseconds).
print_run() {
  local start
  start=$(now_ms)
  status=0
  timeout 120 "$cli" 2 2 --print >"$work/out" 2>"$work/err" || status=$?
  took=$(($(now_ms) - start))
}

# Prints a 2 x 2 run and sends SIGINT once the server's log has a line
# matching $1, the request it holds; sets status and took, the milliseconds
# from the signal to the end.
print_run_stopped() {
  "$cli" 2 2 --print >"$work/out" 2>"$work/err" &
  local pid=$!
  for _ in $(seq 100); do grep -q "$1" "$work/log" 2>/dev/null && break; sleep 0.1; done
  grep -q "$1" "$work/log" || die "the server never saw $1: $(cat "$work/log" 2>/dev/null)"
  local start
  start=$(now_ms)
  kill -INT "$pid"
  status=0
  wait "$pid" || status=$?
  took=$(($(now_ms) - start))
}

expect_error() {  # case, exact message
  ((status == 1)) || die "$1: status $status, not 1: $(cat "$work/err")"
  [[ $(cat "$work/err") == "zenkora-cli: $2" ]] ||
    die "$1: the message is \"$(cat "$work/err")\", not \"zenkora-cli: $2\""
  [[ $(cat "$work/out") == "solutions: 0" ]] || die "$1: no count told: $(cat "$work/out")"
}

stopped="Printing was stopped while waiting for the print server; nothing was sent."
expect_stopped() {  # case
  ((status == 130)) || die "$1: status $status after Ctrl-C, not 130: $(cat "$work/err")"
  [[ $(cat "$work/err") == "zenkora-cli: $stopped" ]] ||
    die "$1: the message after Ctrl-C is \"$(cat "$work/err")\""
  # At once: well within a second on any machine; the fault held for minutes.
  ((took < 5000)) || die "$1: Ctrl-C took $took ms to end the wait"
}

# Answers that never end, or never come: the request as a whole gets 10
# seconds (not a minute or more), and Ctrl-C ends the wait at once.
for fault in trickle "ipp --answer 1"; do
  held='^request$'
  [[ $fault == ipp* ]] && held='^get-printer-attributes 0 (not answered)$'
  # shellcheck disable=SC2086
  start_server $fault
  print_run
  expect_error "$fault" "The print server did not answer within 10 seconds (CUPS at $CUPS_SERVER)."
  ((took >= 9500 && took < 25000)) || die "$fault: the wait took $took ms, not about 10 s"
  grep -q "$held" "$work/log" || die "$fault: the server held no request: $(cat "$work/log")"
  echo "$fault: told after $took ms"
  # shellcheck disable=SC2086
  start_server $fault
  print_run_stopped "$held"
  expect_stopped "$fault"
done

# Each failure as what happened.
start_server close
print_run
expect_error close "The print server closed the connection without answering (CUPS at $CUPS_SERVER)."
start_server garbage
print_run
expect_error garbage "The print server's answer could not be read (CUPS at $CUPS_SERVER)."
start_server ipp --no-default
print_run
expect_error "no default" "No printer is available: CUPS has no default printer (No default destination.)."
kill "$server_pid"
wait "$server_pid" 2>/dev/null || true
server_pid=
print_run
expect_error refused "No print server can be reached (CUPS at $CUPS_SERVER: Connection refused)."

# A server that takes the job: one job, the PDF whole.
start_server ipp
print_run
((status == 0)) || die "a job the server took: status $status: $(cat "$work/err")"
[[ $(grep -c '^send-document 1$' "$work/log") == 1 ]] || die "no document sent: $(cat "$work/log")"
grep -q '^cancel-job' "$work/log" && die "a job taken was cancelled: $(cat "$work/log")"
[[ $(head -c 5 "$work/log.document") == "%PDF-" && $(tail -c 6 "$work/log.document") == *%%EOF* ]] ||
  die "the document sent is not a whole PDF"

# Ctrl-C during the search, once the queue was found: the run ends as if
# exhausted and its job, the tiles printed so far, is still sent.
start_server ipp
"$cli" 7 7 --search recursive --list --print >"$work/out" 2>"$work/err" &
pid=$!
for _ in $(seq 100); do [[ -s $work/out ]] && break; sleep 0.1; done
kill -INT "$pid"
status=0
wait "$pid" || status=$?
((status == 130)) || die "a run stopped before its job: status $status: $(cat "$work/err")"
grep -q '^send-document 1$' "$work/log" || die "the stopped run's job was not sent: $(cat "$work/log")"
grep -q '^cancel-job' "$work/log" && die "the stopped run's job was cancelled"

# Ctrl-C while the server holds the job's document: the job it made is
# cancelled, so nothing prints, and the run says so.
start_server ipp --stall send-document
print_run_stopped '^send-document 1 (not answered)$'
expect_stopped "stalled submission"
sleep 0.5
[[ $(tail -n 1 "$work/log") == "cancel-job 1" ]] || die "the stopped job was not cancelled: $(cat "$work/log")"

# When the server answers the cancelling neither, the run does not claim
# that nothing was sent.
start_server ipp --stall send-document,cancel-job
print_run_stopped '^send-document 1 (not answered)$'
((status == 130)) || die "uncancelled job: status $status: $(cat "$work/err")"
grep -q '^zenkora-cli: Printing was stopped while waiting for the print server, but the job it had begun (fake-1) could not be cancelled: ' "$work/err" ||
  die "uncancelled job: the message is \"$(cat "$work/err")\""
((took < 10000)) || die "uncancelled job: Ctrl-C took $took ms"
# A signal that ends the run by default takes the print job's temporary file
# in TMPDIR with it, and ends the run as that signal would.
start_server ipp
mkdir "$work/spool"
TMPDIR=$work/spool "$cli" 8 8 --search fast --print >/dev/null 2>"$work/err" &
pid=$!
for _ in $(seq 100); do compgen -G "$work/spool/zenkora-*.pdf" >/dev/null && break; sleep 0.1; done
compgen -G "$work/spool/zenkora-*.pdf" >/dev/null || die "no print job's file in TMPDIR: $(cat "$work/err")"
kill -USR1 "$pid"
status=0
{ wait "$pid"; } 2>/dev/null || status=$?
((status == 128 + $(kill -l USR1))) || die "SIGUSR1 while printing: status $status"
[[ -z $(ls -A "$work/spool") ]] || die "SIGUSR1 while printing left $(ls -A "$work/spool")"
echo PASSED
