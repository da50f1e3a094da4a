#!/usr/bin/env bash
# A count split into jobs as the README runs them on a cluster, here on this
# machine: the moduli from --moduli, one job each under GNU parallel, joined
# by --combine, against --count. Then counts and samples without the memory
# they need, under ulimit -v. Usage: cli_split_count_test.sh ZENKORA-CLI
set -u
cli=$(realpath "$1")
# shellcheck source=tests/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
start_work split-count
# Not skipped: the split count is what this test is for.
command -v parallel >/dev/null || die "GNU parallel is not installed (Debian package parallel, in scripts/packages)"

# 6 x 50 has a 37-digit count, below 2^146: six moduli of 32 bits fix it
# and check it.
"$cli" 6 50 --moduli >"$work/moduli" 2>"$work/plan"; status=$?
check "moduli status" 0 "$status"
check "six moduli" 6 "$(wc -l <"$work/moduli")"
grep -q '^zenkora-cli: 6 x 50: the count is below 2^146; 6 moduli fix it' "$work/plan" ||
  fail "the plan: $(cat "$work/plan")"
parallel --will-cite --jobs 2 "'$cli' 6 50 --count --modulus {} >'$work/job.{#}'" :::: "$work/moduli"
check "jobs status" 0 "$?"
check "one residue line a job" "6" "$(cat "$work"/job.* | grep -c '^residue: 6 x 50 mod ')"
combined=$("$cli" --combine "$work"/job.*); status=$?
check "combine status" 0 "$status"
counted=$("$cli" 6 50 --count)
check "combined count is the count" "count: 6 x 50 = ${counted#count: }" "$combined"
check "from standard input too" "$combined" "$(cat "$work"/job.* | "$cli" --combine)"
check "- is standard input" "$combined" "$(cat "$work"/job.[2-6] | "$cli" --combine "$work/job.1" -)"
"$cli" --combine </tmp >"$work/out" 2>"$work/err"; status=$?
check "a folder as standard input: status" 1 "$status"
check "a folder as standard input: message" "zenkora-cli: cannot read standard input: Is a directory" "$(cat "$work/err")"
# Ctrl-C while --combine waits on a pipe stops it as it stops a count: no
# count, status 130.
mkfifo "$work/fifo"
exec 3<>"$work/fifo"
cat "$work/job.1" >&3
"$cli" --combine <"$work/fifo" >"$work/out" 2>"$work/err" &
pid=$!
sleep 1
kill -INT "$pid"
wait "$pid"; status=$?
exec 3>&-
check "Ctrl-C while reading: status" 130 "$status"
check "Ctrl-C while reading: no count" "" "$(cat "$work/out")"
check "Ctrl-C while reading: message" "zenkora-cli: stopped while reading the residues; nothing is printed" \
  "$(cat "$work/err")"
"$cli" --combine "$work/job.1" >"$work/out" 2>"$work/err"; status=$?
check "one job is not enough" 1 "$status"
check "not enough prints no count" "" "$(cat "$work/out")"
grep -q 'cannot fix the count of 6 x 50' "$work/err" || fail "not-enough message: $(cat "$work/err")"

# Out of memory is an error like any other: status 1, one line saying what
# it needs, at once, and no file left behind. (AddressSanitizer reserves
# more address space than such a limit allows, so its build skips this.)
if ldd "$cli" | grep -q libasan; then
  echo "skipping the memory limits under AddressSanitizer"
else
  start=$(date +%s)
  (ulimit -v 200000; "$cli" 19 19 --count >"$work/out" 2>"$work/err"); status=$?
  check "19x19 count without memory: status" 1 "$status"
  check "19x19 count without memory: no count" "" "$(cat "$work/out")"
  grep -q '^zenkora-cli: Counting 19 x 19 needs at least .* of memory (two layers of 24,381,960 frontier states), but only .* is available\.$' "$work/err" ||
    fail "count memory message: $(cat "$work/err")"
  check "19x19 count without memory: one line" 1 "$(wc -l <"$work/err")"
  (($(date +%s) - start < 30)) || fail "the count did not fail at once"

  mkdir "$work/sample"
  (cd "$work/sample" && ulimit -v 200000 && "$cli" 16 16 --sample 1 --seed 1 --sheet s.png >../out 2>../err); status=$?
  check "16x16 sample without memory: status" 1 "$status"
  check "16x16 sample without memory: summary" "samples: 0" "$(cat "$work/out")"
  grep -q '^zenkora-cli: Drawing random paths of 16 x 16 needs at least .* of memory' "$work/err" ||
    fail "sample memory message: $(cat "$work/err")"
  check "16x16 sample without memory: no sheet, no temporary file" "" "$(ls -A "$work/sample")"

  # So little memory that no second thread can start: the count, the plan
  # and the sample go on with one.
  if (ulimit -v 75000; "$cli" 2 2 >/dev/null 2>&1); then
    for args in "3 3 --count|count: 2" "3 3 --moduli|4294967296" "3 3 --sample 1 --seed 1|samples: 1"; do
      IFS='|' read -r run first <<<"$args"
      # shellcheck disable=SC2086
      (ulimit -v 75000; "$cli" $run >"$work/out" 2>"$work/err"); status=$?
      check "'$run' at 75 MB: status" 0 "$status"
      check "'$run' at 75 MB: answer" "$first" "$(head -n 1 "$work/out")"
    done
  else
    echo "skipping 75 MB: the runner does not start there"
  fi

  # A small count fits the same limit; a larger one takes a pass for every
  # few residues that fit.
  check "a small count under the limit" "count: 2688307514" "$(ulimit -v 200000; "$cli" 9 9 --count | head -n 1)"
  (ulimit -v 150000; "$cli" 17 17 --count --stats >"$work/out" 2>"$work/err"); status=$?
  check "17x17 in a small memory: status" 0 "$status"
  check "17x17 in a small memory: the count" "count: 27478778338807945303765092195103685118924" "$(head -n 1 "$work/out")"
  passes=$(sed -n 's/^passes: //p' "$work/out")
  ((passes > 1)) || fail "17x17 in a small memory took $passes passes: $(cat "$work/out" "$work/err")"
fi

finish "split count and memory limit"
