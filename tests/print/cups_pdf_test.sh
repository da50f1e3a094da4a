#!/usr/bin/env bash
# Prints real jobs through CUPS with zenkora-cli --print: a scheduler of our
# own (its own socket and folders, so a system scheduler is left alone) with
# a cups-pdf queue as its default printer. Checks the PDF that arrives (its
# pages, and its ink where the --pdf job has it), a job the queue refuses, a
# scheduler with no printer at all, and no scheduler.
# A second queue is chosen by --printer, LPDEST and PRINTER, and receives
# numbered pages of a range. With the window's program as well, also ticks
# "印刷する" in the real window on a virtual display and prints a 2 x 2 run
# through the same queue, and prints a 4 x 6 run through the print dialog
# on the second queue, whole, then pages 2 and 3 in 2 copies.
# Usage: cups_pdf_test.sh ZENKORA-CLI [ZENKORA]. Exits 77 (skipped) where the
# scheduler cannot run: not root, or cups / printer-driver-cups-pdf missing.
set -euo pipefail

cli=$1
window=${2:-}
# shellcheck source=tests/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"

((EUID == 0)) || skip "cupsd and the cups-pdf backend need root"
require_tools cupsd lpadmin lpinfo lpoptions lpstat cupsreject pdfinfo pdftoppm python3
[[ -x /usr/lib/cups/backend/cups-pdf ]] || skip "the cups-pdf backend is missing (printer-driver-cups-pdf)"

start_work cups
chmod 755 "$work"
# cups-pdf reads its settings only from /etc/cups; an instance name of our
# own gives this queue a file of its own there.
instance=zenkora$$
pdfconf=/etc/cups/cups-pdf-$instance.conf
pdfconf2=/etc/cups/cups-pdf-${instance}b.conf
cupsd_pid=
on_cleanup() {
  if [[ -n $cupsd_pid ]]; then
    lpadmin -x ZenkoraPDF 2>/dev/null || true
    lpadmin -x ZenkoraPDF2 2>/dev/null || true
    kill "$cupsd_pid" 2>/dev/null || true
    wait "$cupsd_pid" 2>/dev/null || true
  fi
  rm -f "$pdfconf" "$pdfconf2"
}

mkdir -p "$work"/{etc/ppd,etc/ssl,spool/tmp,cache,state,log,out,pdfspool}
sock=$work/cups.sock
cat >"$work/etc/cupsd.conf" <<EOF
Listen $sock
LogLevel warn
Browsing No
WebInterface No
DefaultPolicy open
<Policy open>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
<Location />
  Order allow,deny
  Allow all
</Location>
EOF
cat >"$work/etc/cups-files.conf" <<EOF
ServerRoot $work/etc
RequestRoot $work/spool
CacheDir $work/cache
StateDir $work/state
TempDir $work/spool/tmp
AccessLog $work/log/access_log
ErrorLog $work/log/error_log
PageLog $work/log/page_log
ServerBin /usr/lib/cups
DataDir /usr/share/cups
SystemGroup root
EOF
cat >"$pdfconf" <<EOF
Out $work/out
AnonDirName $work/out
Spool $work/pdfspool
Label 0
EOF

# Every client below, zenkora-cli included, talks to this scheduler only and
# reads no one's lpoptions.
export CUPS_SERVER=$sock CUPS_SERVERROOT=$work/etc HOME=$work
unset LPDEST PRINTER

cupsd -f -c "$work/etc/cupsd.conf" -s "$work/etc/cups-files.conf" &
cupsd_pid=$!
running() { lpstat -r 2>/dev/null | grep -q 'is running'; }
for _ in $(seq 50); do
  running && break
  kill -0 "$cupsd_pid" 2>/dev/null || break
  sleep 0.2
done
running || {
  cat "$work/log/error_log" 2>/dev/null || true
  skip "cupsd could not be started"
}

# With no queue yet there is no default printer.
if out=$("$cli" 3 3 --print 2>&1); then die "printed with no printer: $out"; fi
[[ $out == *"No printer is available"* ]] || die "unclear message without a printer: $out"

model=$(lpinfo -m 2>&1 | awk 'tolower($0) ~ /cups-pdf/ {print $1; exit}')
[[ -n $model ]] || die "no cups-pdf model in lpinfo -m"
lpadmin -p ZenkoraPDF -E -v "cups-pdf:/$instance" -m "$model"
lpadmin -d ZenkoraPDF

# 5 x 5 has 104 solutions: 70 tiles on the first page, 34 on the second.
"$cli" 5 5 --print >"$work/run.out" 2>&1 || die "--print failed: $(cat "$work/run.out")"
pdf=
for _ in $(seq 120); do
  pdf=$(find "$work/out" -name '*.pdf' -print -quit)
  # cups-pdf writes the file in place; the job is done once none is left.
  [[ -n $pdf && -z $(lpstat -o ZenkoraPDF 2>/dev/null) ]] && break
  sleep 0.5
done
[[ -n $pdf ]] || die "no PDF arrived; scheduler log: $(cat "$work/log/error_log" 2>/dev/null)"
name=$(basename "$pdf")
[[ $name == *Vuduz*Printing* ]] || die "the file name $name does not carry the title"
pages=$(pdfinfo "$pdf" | awk '/^Pages:/ {print $2}')
[[ $pages == 2 ]] || die "$name has $pages pages, not 2"
echo "printed $name: $pages pages"

# The tiles land where the --pdf job puts them at the queue's resolution:
# from the printable area's top-left corner, none cut at the paper's edge.
# The ink's bounding box on the first page, at 72 pixels per inch.
dpi=$(lpoptions -p ZenkoraPDF -l | sed -n 's/^Resolution.*\*\([0-9]*\)dpi.*/\1/p')
[[ -n $dpi ]] || die "the queue names no default resolution"
"$cli" 5 5 --pdf "$work/same.pdf" --dpi "$dpi" >/dev/null || die "--pdf --dpi $dpi failed"
ink() {
  pdftoppm -gray -r 72 -f 1 -l 1 -singlefile "$1" "$work/ink"
  python3 - "$work/ink.pgm" <<'PY'
import sys
data = open(sys.argv[1], "rb").read()
magic, size, depth, pixels = data.split(b"\n", 3)
w, h = map(int, size.split())
xs, ys = [], []
for y in range(h):
    for x, v in enumerate(pixels[y * w:(y + 1) * w]):
        if v < 128:
            xs.append(x)
            ys.append(y)
print(min(xs), min(ys), max(xs), max(ys))
PY
}
printed=$(ink "$pdf")
wanted=$(ink "$work/same.pdf")
read -r px0 _ <<<"$printed"
((px0 > 0)) || die "the printed page has ink at its left edge: box $printed"
[[ $printed == "$wanted" ]] || die "printed ink box $printed, the --pdf job's $wanted"
echo "ink box as in the --pdf job: $printed"

# The window: tick "印刷する", press "４進数" on the 2 x 2 grid it starts
# with, and one more job of one page arrives.
wait_for_pdf() {  # until a PDF is there and the queue is empty
  for _ in $(seq 120); do
    [[ -n $(find "$work/out" -name '*.pdf' -print -quit) && -z $(lpstat -o ZenkoraPDF 2>/dev/null) ]] && return 0
    sleep 0.5
  done
  return 1
}
# Jobs of the same title can land under the same file name.
mv "$pdf" "$work/first.pdf"
if [[ -n $window ]] && command -v Xvfb >/dev/null && command -v xdotool >/dev/null &&
  command -v xdpyinfo >/dev/null; then
  xvfb_start 1280x800x24 || die "Xvfb did not start"
  start_window "$window" || die "the window did not appear: $(cat "$work/window.log")"
  sleep 0.5
  # By keyboard, as the controls lie below a menu bar whose height the
  # style decides: the focus starts on ４進数, and 印刷する is six Tabs on.
  xdotool mousemove --window "$win" 450 300
  xdotool key --delay 50 Tab Tab Tab Tab Tab Tab space   # 印刷する
  sleep 0.3
  xdotool key --delay 50 shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab space   # ４進数
  wait_for_pdf || die "no PDF arrived from the window: $(cat "$work/window.log")"
  wpdf=$(find "$work/out" -name '*.pdf' -print -quit)
  [[ $(basename "$wpdf") == *Vuduz*Printing* ]] || die "the window's job is not titled: $wpdf"
  wpages=$(pdfinfo "$wpdf" | awk '/^Pages:/ {print $2}')
  [[ $wpages == 1 ]] || die "the window's 2 x 2 job has $wpages pages, not 1"
  echo "printed from the window: $(basename "$wpdf"): $wpages page"
  kill "$app_pid"; wait "$app_pid" 2>/dev/null || true
  kill "$xvfb_pid"; wait "$xvfb_pid" 2>/dev/null || true
fi

# A run stopped by Ctrl-C ends as if exhausted: its job, with the tiles
# printed so far, is still sent.
rm -f "$work"/out/*.pdf
"$cli" 7 7 --search recursive --print >"$work/run.out" 2>&1 &
pid=$!
sleep 1
kill -INT "$pid"
status=0
wait "$pid" || status=$?
((status == 130)) || die "a stopped --print run ended with $status: $(cat "$work/run.out")"
wait_for_pdf || die "no PDF arrived from a stopped run: $(cat "$work/run.out")"
echo "a stopped run still printed: $(pdfinfo "$(find "$work/out" -name '*.pdf' -print -quit)" | awk '/^Pages:/ {print $2}') page(s)"

# A second queue, chosen by name, by LPDEST or by PRINTER instead of the
# default; its PDFs land in a folder of their own.
cat >"$pdfconf2" <<EOF2
Out $work/out2
AnonDirName $work/out2
Spool $work/pdfspool
Label 0
EOF2
mkdir -p "$work/out2"
lpadmin -p ZenkoraPDF2 -E -v "cups-pdf:/${instance}b" -m "$model"
wait_for_pdf_in() {  # FOLDER: until a PDF is there and no job is left
  for _ in $(seq 120); do
    [[ -n $(find "$1" -name '*.pdf' -print -quit) && -z $(lpstat -o 2>/dev/null) ]] && return 0
    sleep 0.5
  done
  return 1
}
for how in "--printer ZenkoraPDF2" "LPDEST=ZenkoraPDF2" "PRINTER=ZenkoraPDF2"; do
  rm -f "$work"/out/*.pdf "$work"/out2/*.pdf
  if [[ $how == --* ]]; then
    # Word splitting of $how is wanted.
    # shellcheck disable=SC2086
    "$cli" 2 2 --print $how >"$work/run.out" 2>&1 || die "$how failed: $(cat "$work/run.out")"
  else
    env "$how" "$cli" 2 2 --print >"$work/run.out" 2>&1 || die "$how failed: $(cat "$work/run.out")"
  fi
  wait_for_pdf_in "$work/out2" || die "no PDF arrived at ZenkoraPDF2 with $how"
  [[ -z $(find "$work/out" -name '*.pdf' -print -quit) ]] || die "$how printed on the default queue"
  echo "printed on ZenkoraPDF2 with $how"
done
if out=$("$cli" 2 2 --print --printer NoSuchQueue 2>&1); then die "printed on a missing queue: $out"; fi
[[ $out == *'CUPS has no printer "NoSuchQueue"'* ]] || die "unclear message for a missing queue: $out"
echo "missing queue reported: ${out#*zenkora-cli: }"

# Numbered pages of a range through the queue: paths 3 to 75 of 5 x 5, on
# as many pages as the --pdf job's at the queue's resolution, inked alike
# (cups-pdf turns the text into glyphs that pdftotext cannot read back).
rm -f "$work"/out2/*.pdf
"$cli" 5 5 --print --printer ZenkoraPDF2 --numbers --from 3 --to 75 >"$work/run.out" 2>&1 ||
  die "--numbers --from --to failed: $(cat "$work/run.out")"
wait_for_pdf_in "$work/out2" || die "no numbered PDF arrived"
npdf=$(find "$work/out2" -name '*.pdf' -print -quit)
"$cli" 5 5 --numbers --from 3 --to 75 --pdf "$work/numbered.pdf" --dpi "$dpi" >/dev/null ||
  die "--numbers --pdf --dpi $dpi failed"
pages=$(pdfinfo "$npdf" | awk '/^Pages:/ {print $2}')
[[ $pages == "$(pdfinfo "$work/numbered.pdf" | awk '/^Pages:/ {print $2}')" ]] ||
  die "the numbered range printed on $pages pages"
# Within a pixel: the printed glyphs are ghostscript's.
read -r -a got <<<"$(ink "$npdf" 2>/dev/null)"
read -r -a want <<<"$(ink "$work/numbered.pdf")"
for i in 0 1 2 3; do
  ((${got[i]} - ${want[i]} <= 1 && ${want[i]} - ${got[i]} <= 1)) ||
    die "printed numbered ink box ${got[*]}, the --pdf job's ${want[*]}"
done
echo "numbered range printed as in the --pdf job: ${got[*]}"

# The window's print dialog: ZenkoraPDF2 chosen instead of the default,
# 2 copies, pages 2 to 3 of a 4 x 6 run's 4. The job reaches that queue
# alone, with those pages twice.
if [[ -n $window ]] && command -v Xvfb >/dev/null && command -v xdotool >/dev/null &&
  command -v xdpyinfo >/dev/null; then
  rm -f "$work"/out/*.pdf "$work"/out2/*.pdf
  xvfb_start 1280x800x24 || die "Xvfb did not start"
  start_window "$window" || die "the window did not appear: $(cat "$work/window.log")"
  sleep 0.5
  xdotool mousemove --window "$win" 450 300
  xdotool key --delay 60 Tab ctrl+a 4 Tab ctrl+a 6 shift+Tab shift+Tab space   # ４進数 on 4 x 6
  for _ in $(seq 600); do [[ $(xdotool getwindowname "$win") == *"完了 · 解 256"* ]] && break; sleep 0.1; done
  # Opens the print dialog, its tabs shown, after pressing $1 in it (none:
  # "") and sets the dialog's geometry: X, Y.
  open_dialog() {
    xdotool windowfocus --sync "$win" key ctrl+p
    dialog=$(find_window '^印刷$' "$win")
    [[ -n $dialog ]] || die "印刷… showed no print dialog"
    # Word splitting of $1 is wanted.
    # shellcheck disable=SC2086
    xdotool windowfocus --sync "$dialog" key $1 alt+o
    sleep 0.5
    eval "$(xdotool getwindowgeometry --shell "$dialog")"
  }
  # Its controls lie where this style puts them at this size.
  field() { xdotool mousemove $((X + $1)) $((Y + $2)) click 1 key ctrl+a type "$3"; }
  # The whole run, once, on the next printer after the default one.
  open_dialog "alt+n Down"
  xdotool key Return
  wait_for_pdf_in "$work/out2" || die "no PDF arrived at ZenkoraPDF2 from the print dialog: $(cat "$work/window.log")"
  [[ -z $(find "$work/out" -name '*.pdf' -print -quit) ]] || die "the dialog's job reached the default queue"
  wpdf=$(find "$work/out2" -name '*.pdf' -print -quit)
  [[ $(basename "$wpdf") == *Vuduz*Printing* ]] || die "the dialog's job is not titled: $wpdf"
  mv "$wpdf" "$work/whole.pdf"
  wpages=$(pdfinfo "$work/whole.pdf" | awk '/^Pages:/ {print $2}')
  ((wpages >= 3)) || die "the dialog's whole job has $wpages pages"
  # Then pages 2 to 3, 2 copies, on the printer chosen before.
  open_dialog ""
  xdotool mousemove $((X + 37)) $((Y + 261)) click 1   # 先頭のページ
  field 143 261 2
  field 262 261 3
  field 390 236 2   # 印刷部数
  xdotool key Return
  wait_for_pdf_in "$work/out2" || die "no PDF arrived from the print dialog's page range"
  dpdf=$(find "$work/out2" -name '*.pdf' -print -quit)
  dpages=$(pdfinfo "$dpdf" | awk '/^Pages:/ {print $2}')
  ((dpages == 4)) || die "the dialog's job has $dpages pages, not pages 2 and 3 twice"
  render() { pdftoppm -gray -r 30 -f "$2" -l "$2" -singlefile "$1" "$3"; }
  for p in 1 2 3 4; do
    render "$dpdf" $p "$work/range$p"
    render "$work/whole.pdf" $(((p + 1) % 2 + 2)) "$work/whole$p"
    cmp -s "$work/range$p.pgm" "$work/whole$p.pgm" ||
      die "page $p of the dialog's job is not page $(((p + 1) % 2 + 2)) of the whole run's"
  done
  echo "the print dialog's job reached ZenkoraPDF2: pages 2 and 3, 2 copies"
  kill "$app_pid"; wait "$app_pid" 2>/dev/null || true
  kill "$xvfb_pid"; wait "$xvfb_pid" 2>/dev/null || true
fi

# A queue that takes no jobs: the refusal must reach the user.
cupsreject ZenkoraPDF
if out=$("$cli" 2 2 --print 2>&1); then die "a refused job passed as printed: $out"; fi
[[ $out == *refused* ]] || die "unclear message for a refused job: $out"
echo "refused job reported: ${out##*: }"

# With the scheduler gone, the message says no server can be reached.
lpadmin -x ZenkoraPDF 2>/dev/null || true
kill "$cupsd_pid"
wait "$cupsd_pid" 2>/dev/null || true
cupsd_pid=
if out=$("$cli" 2 2 --print 2>&1); then die "printed with no scheduler: $out"; fi
[[ $out == *"No print server can be reached"* ]] || die "unclear message with no scheduler: $out"
echo "no scheduler reported: ${out#*zenkora-cli: }"
echo PASSED
