#!/usr/bin/env bash
# A count stopped by SIGTERM goes on from its checkpoint when the same
# command runs again, and gives the count that a run never stopped gives.
# Usage: cli_checkpoint_test.sh ZENKORA-CLI
set -u
cli=$(realpath "$1")
# shellcheck source=tests/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
start_work checkpoint

# 12 x 200: a second or two, one pass of 44 residues.
whole=$("$cli" 12 200 --count)
check "the count unstopped: status" 0 "$?"
keep="$work/keep"
file="$keep/zenkora-12x200.checkpoint"
"$cli" 12 200 --count --checkpoint "$keep" >"$work/out" 2>"$work/err" &
pid=$!
# The first checkpoint comes at the end of the first row.
for ((i = 0; i < 600; ++i)); do
  [ -e "$file" ] && break
  sleep 0.1
done
[ -e "$file" ] || fail "no checkpoint within a minute: $(ls -A "$keep" 2>&1)"
kill -TERM "$pid"
wait "$pid"
check "stopped: status" 143 "$?"
check "stopped: no count" "" "$(cat "$work/out")"
[ -e "$file" ] || fail "the stop took the checkpoint with it"
check "no temporary file beside it" "$(basename "$file")" "$(ls -A "$keep")"

"$cli" 12 200 --count --checkpoint "$keep" >"$work/out" 2>"$work/err"
check "resumed: status" 0 "$?"
check "resumed: the same count" "$whole" "$(cat "$work/out")"
check "resumed: says so" "zenkora-cli: the count went on from its checkpoint in $keep" "$(cat "$work/err")"
check "a finished count takes its checkpoint away" "" "$(ls -A "$keep")"

finish "checkpoint"
