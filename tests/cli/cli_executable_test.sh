#!/usr/bin/env bash
# The runner as a script uses it: streams, exit statuses and the sheet file.
set -u
cli=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail=0
check() {  # name, expected, actual
  if [ "$2" != "$3" ]; then
    printf 'FAIL %s\n  expected: %q\n  actual:   %q\n' "$1" "$2" "$3"
    fail=1
  fi
}

out=$("$cli" 3 3 --list 2>"$tmp/err"); status=$?
check "3x3 listing" $'RRDLLDRR\nDDRUURDD\nsolutions: 2' "$out"
check "3x3 status" 0 "$status"
check "3x3 stderr is quiet off a terminal" "" "$(cat "$tmp/err")"

out=$("$cli" 2 2 --search recursive --stats); check "2x2 recursive" $'solutions: 2\nlevels: 4' "$out"

for args in "0 3" "3" "3 x" "3 3 --search dfs" "3 3 --bogus" "17 2" "3 3 --sheet a --pdf ./a" \
  "3 3 --count --list" "3 3 --sample 0" "3 3 --sample 2 --count" "3 3 --seed 1" \
  "3 3 --sheet a --sheet b" "3 3 --limit 0" "3 3 --count --limit 2"; do
  # shellcheck disable=SC2086
  "$cli" $args >"$tmp/out" 2>"$tmp/err"; status=$?
  check "'$args' status" 2 "$status"
  check "'$args' stdout empty" "" "$(cat "$tmp/out")"
  check "'$args' one line on stderr" 1 "$(wc -l <"$tmp/err")"
done

# An argument with a newline is echoed escaped, on the one line.
"$cli" $'3\n' 3 >"$tmp/out" 2>"$tmp/err"; status=$?
check "newline argument status" 2 "$status"
check "newline argument message" "zenkora-cli: ROWS must be a whole number from 1 to 16, not '3\\n'" "$(cat "$tmp/err")"

"$cli" --help >"$tmp/out"; status=$?
check "--help status" 0 "$status"
grep -q -- '--search counter|recursive' "$tmp/out" || { echo "FAIL --help text"; fail=1; }

out=$("$cli" --version); status=$?
check "--version" "zenkora-cli 1.01" "$out"
check "--version status" 0 "$status"

# A limit ends the run as a complete one: its paths, the count, status 0.
out=$("$cli" 7 7 --limit 2 --list 2>"$tmp/err"); status=$?
check "limit" $'RRRRRRDDDDDLUUUULDDDDLUUUULDDDDLUUUULDDDDDRRRRRR\nRRRRRRDDDDDLUUUULDDDDLUUUULDDDLUUULDDDDDRURDRRRR\nsolutions: 2' "$out"
check "limit status" 0 "$status"
check "limit stderr" "" "$(cat "$tmp/err")"

# The fresh seed of a sample comes first, so that head keeps it.
first=$("$cli" 9 9 --sample 1000 --list | head -n 1)
case $first in "seed: "[0-9]*) ;; *) echo "FAIL sample's first line: $first"; fail=1 ;; esac

# On a terminal the progress line measures a run against the grid's total
# (8 x 8, counted first) with the share and the time left. The run lasts
# seconds, many quarter-seconds of progress lines.
script -qec "$cli 8 8 --search fast --limit 4000000" "$tmp/typescript" >/dev/null 2>&1
grep -aq ' of 67590888 solutions ([0-9.]*%), [0-9]* nodes, [0-9.]* s, [0-9:]* left' "$tmp/typescript" ||
  { echo "FAIL progress line: $(tr '\r' '\n' <"$tmp/typescript" | tail -n 3)"; fail=1; }
grep -aq 'solutions: 4000000' "$tmp/typescript" || { echo "FAIL limited run on a terminal"; fail=1; }

# A search that will take long says so on a terminal as soon as it has a
# rate, on a line of its own, naming the fast search (6 x 7 by the counter
# search: minutes; it is stopped once it has said so).
script -qec "$cli 6 7 --search counter" "$tmp/long" >/dev/null 2>&1 &
long=$!
notice='zenkora-cli: On 6 x 7, the counter search takes about [0-9]* [a-z]*; --search fast lists the same paths in 0.1 seconds.'
for _ in $(seq 600); do
  tr '\r' '\n' <"$tmp/long" | grep -aq "$notice" && break
  sleep 0.2
done
kill "$long" 2>/dev/null; wait "$long" 2>/dev/null
tr '\r' '\n' <"$tmp/long" | grep -aq "$notice" ||
  { echo "FAIL long run notice: $(tr '\r' '\n' <"$tmp/long" | tail -n 3)"; fail=1; }

"$cli" 4 4 --sheet "$tmp/sheet.png" >/dev/null; status=$?
check "sheet status" 0 "$status"
check "sheet signature" "89504e47" "$(head -c 4 "$tmp/sheet.png" | od -An -tx1 | tr -d ' \n')"

# Ctrl-C, SIGTERM and SIGHUP end the run as if exhausted: summary printed,
# the sheet written whole, status 128 + the signal. Two SIGINTs at once (a
# process group, timeout -s INT) count as one.
for sig in INT TERM HUP INT-INT; do
  rm -f "$tmp/sheet.png"
  "$cli" 7 7 --stats --sheet "$tmp/sheet.png" >"$tmp/out" 2>"$tmp/err" &
  pid=$!
  sleep 1
  kill -"${sig%%-*}" "$pid"
  [ "$sig" = INT-INT ] && kill -INT "$pid"
  wait "$pid"; status=$?
  check "$sig status" "$((128 + $(kill -l "${sig%%-*}")))" "$status"
  grep -q '^solutions: [0-9]*$' "$tmp/out" || { echo "FAIL $sig summary: $(cat "$tmp/out")"; fail=1; }
  grep -q '^replays: [0-9]*$' "$tmp/out" || { echo "FAIL $sig replays"; fail=1; }
  check "$sig sheet signature" "89504e47" "$(head -c 4 "$tmp/sheet.png" | od -An -tx1 | tr -d ' \n')"
done

# A signal while the sheet is written after a finished search: the sheet is
# written whole and the status is that of the signal, as during the search.
# The summary is printed before the files are written, which takes seconds.
rm -f "$tmp/sheet.png"
"$cli" 6 6 --search fast --sheet "$tmp/sheet.png" >"$tmp/out" 2>"$tmp/err" &
pid=$!
for _ in $(seq 600); do
  grep -q '^solutions: ' "$tmp/out" && break
  sleep 0.05
done
check "TERM while writing: summary" "solutions: 10180" "$(cat "$tmp/out")"
if kill -TERM "$pid" 2>/dev/null; then
  wait "$pid"; status=$?
  check "TERM while writing: status" 143 "$status"
  tail -c 8 "$tmp/sheet.png" | od -An -tx1 | tr -d ' \n' | grep -q '^49454e44ae426082$' ||
    { echo "FAIL TERM while writing left no whole sheet"; fail=1; }
else
  wait "$pid"
  echo "skipped TERM while writing: the sheet was written before the signal"
fi

# Memory that runs out is an error like any other: one line saying what
# needed it, status 1, the summary told, no temporary file left. The runner
# itself needs some 80 MB of address space; skipped where it cannot start
# under the limit (AddressSanitizer reserves far more).
if (ulimit -v 100000; "$cli" 2 2 >/dev/null 2>&1); then
  mkdir "$tmp/memory"
  for args in "15 15 --sample 1 --seed 1 --sheet $tmp/memory/s.png|samples: 0|15 x 15" \
    "16 16 --count||16 x 16"; do
    IFS='|' read -r run summary grid <<<"$args"
    # shellcheck disable=SC2086
    (ulimit -v 100000; "$cli" $run >"$tmp/out" 2>"$tmp/err"); status=$?
    check "'$run' out of memory: status" 1 "$status"
    check "'$run' out of memory: summary" "$summary" "$(cat "$tmp/out")"
    if [ "$(wc -l <"$tmp/err")" != 1 ] || ! grep -qi "^zenkora-cli: .*memory" "$tmp/err" ||
      ! grep -q "$grid" "$tmp/err"; then
      echo "FAIL '$run' out of memory: not one line naming the memory and the grid: $(cat "$tmp/err")"
      fail=1
    fi
  done
  check "out of memory leaves no file" "" "$(ls -A "$tmp/memory")"
else
  echo "skipped the memory limit: the runner does not start under 100 MB"
fi

# A count is told whole or not at all: Ctrl-C prints none and exits 130.
out=$("$cli" 9 9 --count | head -n 1); check "9x9 count" "count: 2688307514" "$out"
# 12 x 1000 takes minutes.
"$cli" 12 1000 --count >"$tmp/out" 2>"$tmp/err" &
pid=$!
sleep 1
kill -INT "$pid"
wait "$pid"; status=$?
check "stopped count status" 130 "$status"
check "stopped count prints no count" "" "$(cat "$tmp/out")"

# A sample run prints its fresh seed, and that seed gives the same paths.
out=$("$cli" 6 6 --sample 5 --list); status=$?
check "sample status" 0 "$status"
seed=$(sed -n 's/^seed: //p' <<<"$out")
again=$("$cli" 6 6 --sample 5 --list --seed "$seed")
check "sample repeated by its seed" "$(grep -v '^seed: ' <<<"$out")" "$again"

# A second Ctrl-C later may force the exit, but even then no truncated file
# is left at the target: either the whole new sheet or the earlier one, and
# no temporary file. The 6 x 6 sheet takes a few seconds to write, so the
# second signal usually comes during the write.
mkdir "$tmp/forced"
echo earlier >"$tmp/forced/sheet.png"
"$cli" 6 6 --search recursive --sheet "$tmp/forced/sheet.png" >/dev/null 2>&1 &
pid=$!
sleep 1.5
kill -INT "$pid"
sleep 1.5
kill -INT "$pid" 2>/dev/null
wait "$pid"; status=$?
# 0 where the machine was quick enough to finish before either signal
# mattered.
case $status in 0 | 130) ;; *) echo "FAIL forced exit status $status"; fail=1 ;; esac
check "forced exit leaves one file" "sheet.png" "$(ls -A "$tmp/forced")"
if [ "$(cat "$tmp/forced/sheet.png")" != earlier ]; then
  tail -c 8 "$tmp/forced/sheet.png" | od -An -tx1 | tr -d ' \n' | grep -q '^49454e44ae426082$' ||
    { echo "FAIL forced exit left a truncated sheet"; fail=1; }
fi

# Standard output: a write error is one line and status 1; a reader that
# goes away ends the run quietly (the listing is larger than a pipe holds).
"$cli" 5 5 --list >/dev/full 2>"$tmp/err"; status=$?
check "stdout full status" 1 "$status"
check "stdout full message" "zenkora-cli: cannot write to standard output: No space left on device" "$(cat "$tmp/err")"
"$cli" 6 6 --search recursive --list 2>"$tmp/err" | head -n 1 >/dev/null
check "closed pipe status" 141 "${PIPESTATUS[0]}"
check "closed pipe is quiet" "" "$(cat "$tmp/err")"

# A file size limit is a full disk of its own: the write fails with its
# reason on one line, status 1, and no temporary file stays.
mkdir "$tmp/limited"
(ulimit -f 20; exec "$cli" 6 6 --search fast --sheet "$tmp/limited/f.png") >/dev/null 2>"$tmp/err"
status=$?
check "file size limit status" 1 "$status"
check "file size limit message" "zenkora-cli: cannot write $tmp/limited/f.png: File too large" "$(cat "$tmp/err")"
check "file size limit leaves nothing" "" "$(ls -A "$tmp/limited")"

# A real full disk, where a small tmpfs can be mounted (as root): the reason
# is the system's, on one line, for the sheet and for the PDF alike.
mkdir "$tmp/small"
if mount -t tmpfs -o size=64k zenkora-full "$tmp/small" 2>/dev/null; then
  for args in "--sheet $tmp/small/f.png" "--pdf $tmp/small/f.pdf"; do
    # shellcheck disable=SC2086
    "$cli" 6 6 --search fast $args >/dev/null 2>"$tmp/err"; status=$?
    check "full disk $args status" 1 "$status"
    check "full disk $args message" "zenkora-cli: cannot write ${args#* }: No space left on device" "$(cat "$tmp/err")"
    check "full disk $args leaves nothing" "" "$(ls -A "$tmp/small")"
  done
  umount "$tmp/small"
else
  echo "(no tmpfs could be mounted: the full disk checks are skipped)"
fi

# A symlink to a file not there yet stays, and the file it names is made.
mkdir "$tmp/links"
ln -s made.png "$tmp/links/link.png"
"$cli" 3 3 --sheet "$tmp/links/link.png" >/dev/null; status=$?
check "dangling symlink status" 0 "$status"
check "dangling symlink stays" "made.png" "$(readlink "$tmp/links/link.png")"
check "dangling symlink target written" "89504e47" "$(head -c 4 "$tmp/links/made.png" | od -An -tx1 | tr -d ' \n')"

# Two outputs that reach one file are a usage error, however they reach it:
# a link to a file not there yet, or a second name of one that is.
ln -s a.pdf "$tmp/links/l.png"
echo earlier >"$tmp/links/there.png"
ln "$tmp/links/there.png" "$tmp/links/hard.pdf"
for args in "--sheet $tmp/links/l.png --pdf $tmp/links/a.pdf" \
  "--sheet $tmp/links/there.png --pdf $tmp/links/hard.pdf"; do
  # shellcheck disable=SC2086
  "$cli" 3 3 $args >"$tmp/out" 2>"$tmp/err"; status=$?
  check "'$args' status" 2 "$status"
  check "'$args' stdout empty" "" "$(cat "$tmp/out")"
  check "'$args' one line on stderr" 1 "$(wc -l <"$tmp/err")"
done
check "one file named twice is left alone" "earlier" "$(cat "$tmp/links/hard.pdf")"
check "one file named twice: nothing made" "hard.pdf l.png link.png made.png there.png" \
  "$(ls -A "$tmp/links" | xargs)"

# A path with a newline is escaped in a failure's one line, as an argument
# is in a usage error.
"$cli" 2 2 --sheet "$tmp/no"$'\n'"folder/x.png" >/dev/null 2>"$tmp/err"; status=$?
check "newline path status" 1 "$status"
check "newline path message" "zenkora-cli: cannot write $tmp/no\\nfolder/x.png: No such file or directory" "$(cat "$tmp/err")"

# A name too long for its folder fails before the search, as a missing
# folder does: no summary, since nothing ran.
long=$tmp/$(printf 'a%.0s' {1..252}).png
"$cli" 6 6 --search recursive --sheet "$long" >"$tmp/out" 2>"$tmp/err"; status=$?
check "name too long status" 1 "$status"
check "name too long message" "zenkora-cli: cannot write $long: File name too long" "$(cat "$tmp/err")"
check "name too long: nothing ran" "" "$(cat "$tmp/out")"

# --help and --version fail on their standard output as every mode does.
for args in --help --version; do
  "$cli" $args >/dev/full 2>"$tmp/err"; status=$?
  check "$args to a full device: status" 1 "$status"
  check "$args to a full device: message" \
    "zenkora-cli: cannot write to standard output: No space left on device" "$(cat "$tmp/err")"
  "$cli" $args >&- 2>"$tmp/err"; status=$?
  check "$args closed: status" 1 "$status"
  check "$args closed: message" "zenkora-cli: cannot write to standard output: Bad file descriptor" \
    "$(cat "$tmp/err")"
done

# Standard streams closed at start are opened on /dev/null: a file made
# later never takes their number, so the listing never lands in the sheet,
# and a closed standard output fails as a write does; the files are whole.
mkdir "$tmp/closed"
for args in "--list --sheet $tmp/closed/s.png" "--pdf $tmp/closed/p.pdf"; do
  # shellcheck disable=SC2086
  "$cli" 3 3 $args >&- 2>"$tmp/err"; status=$?
  check "'$args' with stdout closed: status" 1 "$status"
  check "'$args' with stdout closed: message" \
    "zenkora-cli: cannot write to standard output: Bad file descriptor" "$(cat "$tmp/err")"
done
check "stdout closed: the sheet is a PNG" "89504e47" "$(head -c 4 "$tmp/closed/s.png" | od -An -tx1 | tr -d ' \n')"
check "stdout closed: the PDF is whole" "%PDF-|%%EOF" \
  "$(head -c 5 "$tmp/closed/p.pdf")|$(tail -c 6 "$tmp/closed/p.pdf" | tr -d '\n')"
# Stopped with stderr closed: the stop message goes nowhere, not into the
# sheet. 0 where the machine finished before the signal.
"$cli" 6 6 --search recursive --sheet "$tmp/closed/r.png" >/dev/null 2>&- &
pid=$!
sleep 1
kill -INT "$pid"
wait "$pid"; status=$?
case $status in 0 | 130) ;; *) echo "FAIL stderr closed: status $status"; fail=1 ;; esac
check "stderr closed: the sheet starts whole" "89504e47" "$(head -c 4 "$tmp/closed/r.png" | od -An -tx1 | tr -d ' \n')"
check "stderr closed: the sheet ends whole" "49454e44ae426082" "$(tail -c 8 "$tmp/closed/r.png" | od -An -tx1 | tr -d ' \n')"
check "closed streams leave no temporary file" "p.pdf r.png s.png" "$(ls -A "$tmp/closed" | xargs)"

# Every other signal that ends the run by default takes the temporary files
# with it, and ends it as that signal would: sent, or SIGXCPU from a CPU
# time limit. The files are made before the search, the handlers before them.
mkdir "$tmp/signals"
for how in QUIT USR1 ALRM XCPU RTMIN+3 cpu-limit; do
  (
    ulimit -c 0
    [ "$how" = cpu-limit ] && ulimit -S -t 1
    exec "$cli" 8 8 --search fast --sheet "$tmp/signals/a.png" --pdf "$tmp/signals/a.pdf"
  ) >/dev/null 2>&1 &
  pid=$!
  for _ in $(seq 600); do
    [ "$(ls -A "$tmp/signals" | wc -l)" = 2 ] && break
    sleep 0.05
  done
  sig=XCPU
  if [ "$how" != cpu-limit ]; then
    sig=$how
    kill -"$how" "$pid"
  fi
  { wait "$pid"; } 2>/dev/null; status=$?
  check "$how status" "$((128 + $(kill -l "$sig")))" "$status"
  check "$how leaves nothing" "" "$(ls -A "$tmp/signals")"
done

[ "$fail" = 0 ] && echo "cli executable: all checks passed"
exit "$fail"
