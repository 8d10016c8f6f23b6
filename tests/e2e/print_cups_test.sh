#!/bin/bash
# Printing on a real CUPS server, as a user prints: main menu "1" (file), "5" (printer/export),
# "1" (print), the scale 1.25 and the axis turned so that the picture needs 2 x 1 sheets, "9",
# the pen questions answered. A private cupsd with a cups-pdf queue as its default turns each
# job into a PDF file: two files must arrive, one page each, each showing its part of the
# picture on the screen. Then the dialog once more with no CUPS server at all: it says the
# printer is not found and goes on.
set -u
RASKROY=$1
SOURCE=$2
COMPARE="$SOURCE/tests/e2e/print_sheets_compare.py"
build=$PWD

for tool in cupsd lpadmin lpstat pdfinfo pdftoppm convert python3; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIP: $tool is not installed (Debian packages cups, printer-driver-cups-pdf, poppler-utils, imagemagick)"
    exit 0
  fi
done
if [ ! -x /usr/lib/cups/backend/cups-pdf ] || [ ! -f /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd ]; then
  echo "SKIP: the cups-pdf printer is not installed (Debian package printer-driver-cups-pdf)"
  exit 0
fi
if [ "$(id -u)" -ne 0 ]; then
  echo "SKIP: a private cupsd with the cups-pdf backend needs root"
  exit 0
fi

fail=0
check() { if ! eval "$2"; then echo "FAIL: $1"; fail=1; else echo "ok: $1"; fi; }

# Everything of the private server lives in one folder that the lp user may enter (filters
# run as lp). cups-pdf reads its settings for the queue's device cups-pdf:/NAME from
# /etc/cups/cups-pdf-NAME.conf, which leaves the system's cups-pdf.conf alone.
work=$(mktemp -d /tmp/raskroy-print-XXXXXX)
queue_conf=/etc/cups/cups-pdf-raskroy$$.conf
cupsd_pid=
cleanup() {
  if [ -n "$cupsd_pid" ]; then
    kill "$cupsd_pid" 2>/dev/null
    wait "$cupsd_pid" 2>/dev/null
  fi
  rm -f "$queue_conf"
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/etc/ppd" "$work/spool/tmp" "$work/cache" "$work/state" "$work/log" "$work/out" \
         "$work/run"
chmod -R 0755 "$work"
cat >"$work/etc/cupsd.conf" <<EOF
Listen $work/cups.sock
LogLevel warn
Browsing Off
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
cat >"$work/etc/cups-files.conf" <<EOF
ServerRoot $work/etc
RequestRoot $work/spool
TempDir $work/spool/tmp
CacheDir $work/cache
StateDir $work/state
ErrorLog $work/log/error_log
AccessLog $work/log/access_log
PageLog $work/log/page_log
Printcap $work/printcap
SystemGroup root
User lp
Group lp
EOF
cat >"$queue_conf" <<EOF
Out $work/out
AnonDirName $work/out
Label 2
EOF

# The program and the CUPS tools talk to this server only; no lpoptions of the user.
export CUPS_SERVER="$work/cups.sock" CUPS_SERVERROOT="$work/etc" HOME="$work"
unset LPDEST PRINTER RASKROY_PRINT_TO_DIR
cupsd -f -c "$work/etc/cupsd.conf" -s "$work/etc/cups-files.conf" >"$work/log/cupsd.out" 2>&1 &
cupsd_pid=$!
for _ in $(seq 50); do [ -S "$work/cups.sock" ] && lpstat -r >/dev/null 2>&1 && break; sleep 0.2; done
check "cupsd answers" "lpstat -r >/dev/null 2>&1"
lpadmin -p PDF -v "cups-pdf:/raskroy$$" -m lsb/usr/cups-pdf/CUPS-PDF_opt.ppd -E 2>/dev/null
lpadmin -d PDF
check "the cups-pdf queue is the default" "lpstat -d | grep -q 'destination: PDF'"

# The screen with the picture, then the print: the scale 1.25, the axis X along the sheet
# length (the 161 x 272 picture lies 340 mm across, 201 mm down: 2 x 1 sheets of A4's
# 203.2 x 278.1), output, the thickness chooser and the pass offset confirmed as they are.
cd "$work"
"$RASKROY" --headless --size 1024x768 \
  --keys '{Shot screen.png}151{Shot dialog.png}31.25{Enter}6{Shot turned.png}9{Enter}{Enter}{Shot done.png}{Esc}'
check "the program ran" "[ $? -eq 0 ] && [ -s screen.png ]"

pdfs=()
for _ in $(seq 120); do
  mapfile -t pdfs < <(ls "$work"/out/*.pdf 2>/dev/null)
  [ "${#pdfs[@]}" -ge 2 ] && [ -z "$(lpstat -o 2>/dev/null)" ] && break
  [ -z "$(lpstat -W all -o 2>/dev/null)" ] && break  # no job was ever sent
  [ -z "$(lpstat -o 2>/dev/null)" ] && [ "${#pdfs[@]}" -lt 2 ] && sleep 2 && break
  sleep 0.5
done
sleep 1
mapfile -t pdfs < <(ls -tr "$work"/out/*.pdf 2>/dev/null)
check "two PDF files arrive (got ${#pdfs[@]})" "[ ${#pdfs[@]} -eq 2 ]"
[ ${#pdfs[@]} -eq 0 ] && echo "  (no job at all: is InstallPrinterBackend() called at start-up?)"
# cups-pdf names its files after the job's title.
check "both jobs are titled PrnDoc" "[ \$(ls '$work/out' | grep -c '^PrnDoc') -eq 2 ]"

if [ ${#pdfs[@]} -eq 2 ]; then
  i=0
  sheets=()
  for pdf in "${pdfs[@]}"; do
    i=$((i + 1))
    check "sheet $i has one page" "pdfinfo '$pdf' | grep -q '^Pages: *1$'"
    check "sheet $i is A4" "pdfinfo '$pdf' | grep -q 'Page size:.*(A4)'"
    pdftoppm -r 100 -gray -singlefile "$pdf" "$work/sheet$i"
    sheets+=("$work/sheet$i.pgm")
  done
  convert "$work/screen.png" "$work/screen.ppm"
  # The graphics area is 664 pixels high at 1024 x 768; the blank's outline is 82 units long.
  python3 "$COMPARE" "$work/screen.ppm" 100 1.25 1 203.2 278.1 2 664 82 "${sheets[@]}"
  check "each sheet shows its part of the picture on the screen" "[ $? -eq 0 ]"
fi
if [ $fail -ne 0 ]; then
  echo "--- cupsd errors:"; grep -v '^[DI] ' "$work/log/error_log" 2>/dev/null | tail -20
fi

# The queue's default paper set to A5 (PageSize=A5, which the queue offers as a custom size
# "custom_148.52x209.9mm_..."): the sheets are A5 pages, laid out for A5.
lpadmin -p PDF -o PageSize=A5
rm -f "$work"/out/*.pdf
"$RASKROY" --headless --size 1024x768 \
  --keys '151{Shot a5dialog.png}31.25{Enter}9{Enter}{Enter}{Esc}'
check "the A5 print ran" "[ $? -eq 0 ]"
for _ in $(seq 120); do
  ls "$work"/out/*.pdf >/dev/null 2>&1 && [ -z "$(lpstat -o 2>/dev/null)" ] && break
  sleep 0.5
done
sleep 1
mapfile -t pdfs < <(ls -tr "$work"/out/*.pdf 2>/dev/null)
# The picture at scale 1.25 is 201 mm across and 340 mm down: 2 x 2 sheets of A5.
check "four A5 sheets arrive (got ${#pdfs[@]})" "[ ${#pdfs[@]} -eq 4 ]"
for pdf in "${pdfs[@]}"; do
  check "$(basename "$pdf") is A5" "pdfinfo '$pdf' | grep -q 'Page size:.*(A5)'"
done

# No server at all: the not-found message, a key, and the dialog at 600 dpi.
kill "$cupsd_pid"; wait "$cupsd_pid" 2>/dev/null; cupsd_pid=
export CUPS_SERVER="$work/no-server.sock"
"$RASKROY" --headless --size 1024x768 --keys '151{Shot notfound.png}x{Shot nodialog.png}{Esc}{Esc}{Esc}{Esc}'
check "without a server the program runs on" "[ $? -eq 0 ] && [ -s nodialog.png ]"
# The screens and sheets stay in the build folder for a look.
keep="$build/test-output/print_cups"
rm -rf "$keep" && mkdir -p "$keep" && cp "$work"/*.png "$work"/sheet*.pgm "$keep"/ 2>/dev/null
exit $fail
