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

for args in "0 3" "3" "3 x" "3 3 --search dfs" "3 3 --bogus" "17 2"; do
  # shellcheck disable=SC2086
  "$cli" $args >"$tmp/out" 2>"$tmp/err"; status=$?
  check "'$args' status" 2 "$status"
  check "'$args' stdout empty" "" "$(cat "$tmp/out")"
  check "'$args' one line on stderr" 1 "$(wc -l <"$tmp/err")"
done

"$cli" --help >"$tmp/out"; status=$?
check "--help status" 0 "$status"
grep -q -- '--search counter|recursive' "$tmp/out" || { echo "FAIL --help text"; fail=1; }

"$cli" 4 4 --sheet "$tmp/sheet.png" >/dev/null; status=$?
check "sheet status" 0 "$status"
check "sheet signature" "89504e47" "$(head -c 4 "$tmp/sheet.png" | od -An -tx1 | tr -d ' \n')"

# Ctrl-C ends the run as if exhausted: summary printed, status 130.
"$cli" 7 7 --stats >"$tmp/out" 2>"$tmp/err" &
pid=$!
sleep 1
kill -INT "$pid"
wait "$pid"; status=$?
check "interrupted status" 130 "$status"
grep -q '^solutions: [0-9]*$' "$tmp/out" || { echo "FAIL interrupted summary: $(cat "$tmp/out")"; fail=1; }
grep -q '^replays: [0-9]*$' "$tmp/out" || { echo "FAIL interrupted replays"; fail=1; }

[ "$fail" = 0 ] && echo "cli executable: all checks passed"
exit "$fail"
