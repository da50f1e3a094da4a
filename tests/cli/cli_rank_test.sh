#!/usr/bin/env bash
# Paths by number through the runner: --path, --rank and --search fast
# --from agree with one another and with the listing, and what is no path
# or no number is an error, never an answer.
# Usage: cli_rank_test.sh ZENKORA-CLI
set -u
cli=$(realpath "$1")
# shellcheck source=tests/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
start_work rank

# 4 x 4 whole: every path's number and back.
"$cli" 4 4 --search fast --list >"$work/all"
n=0
while read -r line; do
  case $line in solutions:*) continue ;; esac
  n=$((n + 1))
  check "4x4 path $n" "$line" "$("$cli" 4 4 --path $n)"
  check "4x4 rank of path $n" "$n" "$("$cli" 4 4 --rank "$line")"
done <"$work/all"
check "4x4 paths" 32 "$n"

# Errors: status 2 for what is no number or no letters, 1 for what is no
# path of the grid; never a path or a number on standard output.
for case in "2|4 4 --path 0" "1|4 4 --path 33" "2|4 4 --path x" "2|4 4 --rank RRDQ" \
  "1|4 4 --rank RRRDDD" "1|4 4 --rank RRRRDLLULDDRRR" "1|4 4 --rank RRRDLLLDRRRDLU" \
  "1|4 4 --search fast --from 33 --list" "2|4 4 --from 2" "1|12 12 --path 29725924602729604017"; do
  want=${case%%|*}
  args=${case#*|}
  # shellcheck disable=SC2086
  "$cli" $args >"$work/out" 2>"$work/err"; status=$?
  check "'$args' status" "$want" "$status"
  grep -q '^[RDLU0-9]' "$work/out" && fail "'$args' answered: $(head -c 80 "$work/out")"
  check "'$args' one line on stderr" 1 "$(wc -l <"$work/err")"
done

# from + k, also past what bash's numbers hold, where the last three digits
# of from leave room for k.
plus() {
  if [ ${#1} -lt 18 ]; then echo $(($1 + $2)); else echo "${1%???}$(printf %03d $((10#${1: -3} + $2)))"; fi
}

# Listing from N: the same paths as the whole listing from N on, and the
# numbers of its first, middle and last lines are N, N + 500, N + 999.
# 9 x 9 at the first path, a billion and its last thousand; 12 x 12 past
# 2^64.
for case in "9 9 1" "9 9 1000000000" "9 9 2688306515" "12 12 20000000000000000000"; do
  set -- $case
  rows=$1 columns=$2 from=$3
  "$cli" "$rows" "$columns" --search fast --from "$from" --limit 1000 --list >"$work/from" 2>"$work/err"
  check "$case status" 0 $?
  check "$case count" "solutions: 1000" "$(tail -n 1 "$work/from")"
  for k in 1 501 1000; do
    line=$(sed -n "${k}p" "$work/from")
    number=$(plus "$from" $((k - 1)))
    check "$case line $k is path $number" "$line" "$("$cli" "$rows" "$columns" --path "$number")"
    check "$case line $k ranks $number" "$number" "$("$cli" "$rows" "$columns" --rank "$line")"
  done
done
head -n 1000 <("$cli" 6 6 --search fast --list) >"$work/head"
"$cli" 6 6 --search fast --from 1 --limit 1000 --list | head -n 1000 >"$work/from"
cmp -s "$work/head" "$work/from" && pass "6x6 from 1" || fail "6x6 from 1 differs from the listing"
"$cli" 6 6 --search fast --list | grep -v solutions | tail -n 181 >"$work/tail"
"$cli" 6 6 --search fast --from 10000 --list | grep -v solutions >"$work/from"
cmp -s "$work/tail" "$work/from" && pass "6x6 from 10000" || fail "6x6 from 10000 differs from the listing's end"

finish rank
