#!/bin/bash
# Printing to PDF files in a folder (RASKROY_PRINT_TO_DIR), as a user prints: "1", "5", "1",
# "9" with the pen questions answered, at scale 1 (one sheet) and at scale 1.5 (2 x 2 sheets).
# Every sheet arrives as a one-page A4 PDF showing its part of the picture on the screen, and
# a second print adds files instead of replacing the first ones.
set -u
RASKROY=$1
SOURCE=$2
COMPARE="$SOURCE/tests/e2e/print_sheets_compare.py"
for tool in pdfinfo pdftoppm convert python3; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIP: $tool is not installed (Debian packages poppler-utils, imagemagick)"
    exit 0
  fi
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
check() { if ! eval "$2"; then echo "FAIL: $1"; fail=1; else echo "ok: $1"; fi; }

cd "$work"
export RASKROY_PRINT_TO_DIR="$work/sheets"
"$RASKROY" --headless --size 1024x768 --keys '{Shot screen.png}1519{Enter}{Enter}{Esc}'
check "the program ran" "[ $? -eq 0 ]"
check "one sheet, one file" "[ \$(ls sheets | wc -l) -eq 1 ] && [ -f sheets/PrnDoc-001.pdf ]"
[ -d sheets ] || echo "  (no file at all: is InstallPrinterBackend() called at start-up?)"
check "one A4 page" "pdfinfo sheets/PrnDoc-001.pdf | grep -q '^Pages: *1$' &&
                     pdfinfo sheets/PrnDoc-001.pdf | grep -q 'Page size:.*(A4)'"
convert screen.png screen.ppm
pdftoppm -r 100 -gray -singlefile sheets/PrnDoc-001.pdf one
python3 "$COMPARE" screen.ppm 100 1 0 203.2 278.1 1 664 82 one.pgm
check "the sheet shows the picture on the screen" "[ $? -eq 0 ]"

# 1.5: 241 x 408 mm, two sheets across and two down; the files come row by row.
"$RASKROY" --headless --size 1024x768 --keys '15131.5{Enter}9{Enter}{Enter}{Esc}'
check "four more files, the first print kept" \
      "[ \$(ls sheets | wc -l) -eq 5 ] && [ -f sheets/PrnDoc-005.pdf ]"
for n in 2 3 4 5; do
  check "sheet $((n - 1)) has one page" "pdfinfo sheets/PrnDoc-00$n.pdf | grep -q '^Pages: *1$'"
  pdftoppm -r 100 -gray -singlefile "sheets/PrnDoc-00$n.pdf" "s$n"
done
# Row by row; the lower right sheet stays blank: the picture has nothing there.
python3 "$COMPARE" screen.ppm 100 1.5 0 203.2 278.1 2 664 82 s2.pgm s3.pgm s4.pgm s5.pgm
check "the four sheets show their parts of the picture" "[ $? -eq 0 ]"
exit $fail
