#!/usr/bin/env bash
# A count split into jobs as the README runs them on a cluster, here on this
# machine: the moduli from --moduli, one job each under GNU parallel, joined
# by --combine, against --count. Then counts and samples without the memory
# they need, under ulimit -v.
set -u
cli=$(realpath "$1")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail=0
check() {  # name, expected, actual
  if [ "$2" != "$3" ]; then
    printf 'FAIL %s\n  expected: %q\n  actual:   %q\n' "$1" "$2" "$3"
    fail=1
  fi
}

if ! command -v parallel >/dev/null; then
  echo "GNU parallel is not installed (Debian package parallel, in scripts/packages)"
  exit 1
fi

# 6 x 50 has a 37-digit count that two moduli fix.
"$cli" 6 50 --moduli >"$tmp/moduli"; status=$?
check "moduli status" 0 "$status"
check "two moduli" 2 "$(wc -l <"$tmp/moduli")"
parallel --will-cite --jobs 2 "'$cli' 6 50 --count --modulus {} >'$tmp/job.{#}'" :::: "$tmp/moduli"
check "jobs status" 0 "$?"
check "one residue line a job" "2" "$(cat "$tmp"/job.* | grep -c '^residue: 6 x 50 mod ')"
combined=$("$cli" --combine "$tmp"/job.*); status=$?
check "combine status" 0 "$status"
check "combined count is the count" "$("$cli" 6 50 --count)" "$combined"
check "from standard input too" "$combined" "$(cat "$tmp"/job.* | "$cli" --combine)"
"$cli" --combine "$tmp/job.1" >"$tmp/out" 2>"$tmp/err"; status=$?
check "one job is not enough" 1 "$status"
check "not enough prints no count" "" "$(cat "$tmp/out")"
grep -q 'cannot fix the count of 6 x 50' "$tmp/err" || { echo "FAIL not-enough message: $(cat "$tmp/err")"; fail=1; }

# Out of memory is an error like any other: status 1, one line saying what
# it needs, at once, and no file left behind. (AddressSanitizer reserves
# more address space than such a limit allows, so its build skips this.)
if ldd "$cli" | grep -q libasan; then
  echo "skipping the memory limits under AddressSanitizer"
else
  start=$(date +%s)
  (ulimit -v 500000; "$cli" 19 19 --count >"$tmp/out" 2>"$tmp/err"); status=$?
  check "19x19 count without memory: status" 1 "$status"
  check "19x19 count without memory: no count" "" "$(cat "$tmp/out")"
  grep -q '^zenkora-cli: Counting 19 x 19 needs at least .* of memory (two layers of 24,381,960 frontier states), but only .* is available\.$' "$tmp/err" ||
    { echo "FAIL count memory message: $(cat "$tmp/err")"; fail=1; }
  check "19x19 count without memory: one line" 1 "$(wc -l <"$tmp/err")"
  (($(date +%s) - start < 30)) || { echo "FAIL the count did not fail at once"; fail=1; }

  (cd "$tmp" && ulimit -v 200000 && "$cli" 16 16 --sample 1 --seed 1 --sheet s.png >out 2>err); status=$?
  check "16x16 sample without memory: status" 1 "$status"
  check "16x16 sample without memory: summary" "samples: 0" "$(cat "$tmp/out")"
  grep -q '^zenkora-cli: Drawing random paths of 16 x 16 needs at least .* of memory' "$tmp/err" ||
    { echo "FAIL sample memory message: $(cat "$tmp/err")"; fail=1; }
  check "16x16 sample without memory: no sheet, no temporary file" "" "$(find "$tmp" -name '*s.png*')"

  # A small count fits the same limit.
  check "a small count under the limit" "count: 2688307514" "$(ulimit -v 200000; "$cli" 9 9 --count)"
fi

((fail == 0)) && echo "split count and memory limits: all checks passed"
exit "$fail"
