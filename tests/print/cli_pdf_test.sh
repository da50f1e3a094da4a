#!/usr/bin/env bash
# zenkora-cli --pdf: the print job reaches the file with its title, its
# pages and the resolution asked for; bad print options are refused.
# Usage: cli_pdf_test.sh ZENKORA-CLI
set -euo pipefail

cli=$1
# shellcheck source=tests/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
start_work cli-pdf
info() { pdfinfo "$1" | sed -n "s/^$2: *//p"; }

# 6 rows x 5 columns: 378 solutions, 63 tiles a page, the last page full.
"$cli" 6 5 --search recursive --pdf "$work/job.pdf" >"$work/out" || die "--pdf failed"
grep -qx 'solutions: 378' "$work/out" || die "unexpected listing: $(cat "$work/out")"
[[ $(info "$work/job.pdf" Pages) == 6 ]] || die "6 x 5 did not print on 6 pages"
[[ $(info "$work/job.pdf" Title) == "Vuduz Printing" ]] || die "wrong title"

# At 96 pixels per inch the first tile still spans 40 pixels: its corners
# (30, 30) and (70, 70) are inked, the page corner is not.
"$cli" 3 3 --pdf="$work/low.pdf" --dpi 96 >/dev/null || die "--dpi 96 failed"
pdftoppm -gray -r 96 -f 1 -l 1 -x 0 -y 0 -W 100 -H 100 -singlefile "$work/low.pdf" "$work/low"
pixel() { od -An -tu1 -j $(($(stat -c %s "$work/low.pgm") - 100 * 100 + $2 * 100 + $1)) -N1 "$work/low.pgm" | tr -d ' '; }
(($(pixel 30 30) < 128 && $(pixel 70 70) < 128)) || die "no ink at the tile's corners at 96 dpi"
(($(pixel 5 5) > 128)) || die "ink at the page corner at 96 dpi"

# At 1 pixel per inch an A4 page is 8 x 11 printer pixels: no tile fits,
# which is an error, not blank pages.
status=0
"$cli" 3 3 --pdf "$work/tiny.pdf" --dpi 1 >"$work/out" 2>"$work/err" || status=$?
((status == 1)) || die "--dpi 1 ended with status $status"
grep -q '^zenkora-cli: Not even one tile fits the page: at 1 dpi' "$work/err" ||
  die "unclear message at --dpi 1: $(cat "$work/err")"
[[ ! -e $work/tiny.pdf ]] || die "--dpi 1 wrote a PDF"

# Numbered pages: every path's number once, in order, under its tile, and a
# header a page (5 x 5: 104 paths, 70 a page).
check_numbers() { python3 "$(dirname "${BASH_SOURCE[0]}")/numbered_pdf_check.py" "$@"; }
"$cli" 5 5 --search recursive --numbers --pdf "$work/numbered.pdf" >/dev/null 2>"$work/err" ||
  die "--numbers failed: $(cat "$work/err")"
[[ ! -s $work/err ]] || die "--numbers said: $(cat "$work/err")"
check_numbers "$work/numbered.pdf" 1 104 || die "the numbered 5 x 5 pages"
[[ $(info "$work/numbered.pdf" Title) == "Vuduz Printing" ]] || die "numbered pages untitled"

# A range of 8 x 8: paths 1,000,001 to 1,000,070 and nothing else; the fast
# search starts at the first and ends with the last, 70 paths.
"$cli" 8 8 --search fast --from 1000001 --to 1000070 --numbers --pdf "$work/range.pdf" \
  >"$work/out" || die "the 8 x 8 range failed"
grep -qx 'solutions: 70' "$work/out" || die "unexpected summary: $(cat "$work/out")"
check_numbers "$work/range.pdf" 1000001 1000070 || die "the numbered 8 x 8 range"
# The same range on the print job's pages: its 70 tiles in the places of a
# run's first 70, on the 3 pages of 28 that 8 x 8 takes.
"$cli" 8 8 --search fast --from 1000001 --to 1000070 --pdf "$work/plain.pdf" >/dev/null ||
  die "the range of the print job's pages failed"
[[ $(info "$work/plain.pdf" Pages) == 3 ]] || die "the range took $(info "$work/plain.pdf" Pages) pages"
[[ -z $(pdftotext "$work/plain.pdf" - | tr -d '[:space:]') ]] || die "the print job's pages carry text"

for bad in "--dpi 0 --pdf x.pdf" "--pdf" "--print --pdf x.pdf" "--pdf x.pdf --to 105" \
  "--numbers --list" "--printer P --pdf x.pdf"; do
  # Word splitting of $bad is wanted.
  # shellcheck disable=SC2086
  if "$cli" 3 3 $bad 2>"$work/err"; then die "accepted: $bad"; else status=$?; fi
  ((status == 2)) || die "exit status $status for: $bad"
  [[ $(wc -l <"$work/err") == 1 ]] || die "not one line on stderr for: $bad"
done
echo PASSED
