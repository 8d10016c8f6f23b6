#!/bin/bash
# The production files of the sheet layout (sheet menu item 7), made through the menus for a
# table of answers and read back: the report (Python csv) names the answer, the cutting DXF
# (ezdxf) and the SVG hold exactly its parts, all on the sheet within the margin and none
# closer than the gap; the SVG (rsvg-convert) and the PDF page (pdfinfo) have the sheet's size.
# Bad input writes no file and says why on the message line; a key stops a huge sheet's files.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/readers_common.sh"
run() { "$RASKROY" --headless --size 1024x768 --keys "$1" --screenshot "$2" >>run.log 2>&1; }

# Sheet menu "7", then each file: its digit, the name, Enter, a key after "Вывод завершен".
sheet_files_keys() {  # NAME
  local keys="7" k
  for k in 1 2 3 4; do keys+="$k$1{Enter}{Enter}"; done
  echo "$keys{Esc}"
}

# Page size of a PDF in points: "W H".
page_points() { pdfinfo "$1" | sed -n 's/^Page size: *\([0-9.]*\) x \([0-9.]*\) pts.*/\1 \2/p'; }
# Whether "W H" in points is L x W mm plus PAD mm on every side (pdfinfo shows 6 digits).
page_is() {  # "W H" L W PAD
  $PY -c "
import sys
w, h = map(float, '$1'.split())
near = lambda a, b: abs(a - b) <= 1e-5 * b + 0.01
sys.exit(0 if near(w, ($2 + 2 * $4) * 72 / 25.4) and near(h, ($3 + 2 * $4) * 72 / 25.4) else 1)"
}

# name | keys from the main menu into the sheet menu with the case set | arrangement | blank
cases=(
  # 1250 x 625 without gap or margin: 2 x 2 fill the sheet to the millimetre.
  "grid_exact|4521250{Enter}3625{Enter}40{Enter}50{Enter}{Esc}|Сетка|вдоль"
  # 400 x 200: a grid and turned parts beside it beat both grids.
  "two_blocks|4|Два блока по X|поперек"
  # 500 x 250: the grid with the blank's length across the sheet.
  "across|452500{Enter}3250{Enter}{Esc}|Сетка|поперек"
  # Discs of 400 with holes on 2500 x 1250: the square grid.
  "square|3{Esc}4|Квадратная сетка|вдоль"
  # Discs of 400 on 1500 x 6000: staggered rows.
  "staggered|3{Esc}434|Шахматные ряды|поперек"
  # Discs of 100 without holes: staggered rows along the sheet.
  "staggered_nohole|3{Esc}452100{Enter}30{Enter}{Esc}|Шахматные ряды|вдоль"
  # Discs of 300: rows of n and n - 1 at the hexagonal pitch.
  "alternating|3{Esc}452300{Enter}{Esc}|Ряды n и n-1|поперек"
)
for c in "${cases[@]}"; do
  IFS='|' read -r name setup arrangement blank <<<"$c"
  run "$setup$(sheet_files_keys "$name"){Esc}{Esc}{Esc}" "$name.png"
  check "$name: the four files were written" \
    "[ -s $name.DXF ] && [ -s $name.SVG ] && [ -s $name.PDF ] && [ -s $name.CSV ]"
  check "$name: the DXF, the SVG and the report give one answer that fits the sheet" \
    "$PY '$SRC/tests/e2e/sheet_files_check.py' $name '$arrangement' '$blank'"
  read -r L W < <($PY -c "
import csv
rows = {r[0]: r[2] for r in csv.reader(open('$name.CSV', encoding='utf-8-sig'))}
print(rows['sheet_length'], rows['sheet_width'])")
  check "$name: the PDF page is the sheet plus 10 mm on every side" \
    "page_is \"\$(page_points $name.PDF)\" $L $W 10"
  check "$name: rsvg-convert renders the SVG at the sheet's size" \
    "rsvg-convert -f pdf -o $name-svg.pdf $name.SVG && page_is \"\$(page_points $name-svg.pdf)\" $L $W 0"
done

# After the files the sheet menu shows its picture as before, and the same answer is written
# alike again.
run "4{Shot before.png}$(sheet_files_keys again){Shot after.png}{Esc}{Esc}" again-end.png
check "writing the sheet's files leaves the sheet menu's screen as it was" \
  "[ \"\$(compare -metric AE before.png after.png null: 2>&1 | cut -d' ' -f1)\" = 0 ]"
check "the same answer is written again alike" "cmp -s again.DXF two_blocks.DXF && cmp -s again.CSV two_blocks.CSV"

# Bad input: no file, the reason on the message line where the name would be asked.
message_differs() {  # A.png B.png
  convert "$1" -crop 1024x26+0+664 +repage m1.png && convert "$2" -crop 1024x26+0+664 +repage m2.png
  local n
  n=$(compare -metric AE m1.png m2.png null: 2>&1 | cut -d' ' -f1)
  [[ "$n" =~ ^[0-9]+$ ]] && [ "$n" -gt 100 ]
}
# A refusal takes the one-letter name as its key; were there none, it would name a file.
run "4525000{Enter}{Esc}71{Shot large.png}q{Enter}{Enter}{Esc}{Esc}{Esc}" large-end.png
run "440{Enter}74{Shot none.png}w{Enter}{Enter}{Esc}{Esc}{Esc}" none-end.png
run "471{Shot prompt.png}{Esc}{Esc}{Esc}{Esc}" prompt-end.png
check "a part larger than the sheet writes no file" "[ -z \"\$(ls | grep -i '^q\.')\" ]"
check "no parts wanted writes no file" "[ -z \"\$(ls | grep -i '^w\.')\" ]"
check "a part larger than the sheet says why" "message_differs large.png prompt.png"
check "no parts wanted says why" "message_differs none.png prompt.png"
check "no temporary file left" "[ -z \"\$(ls -A | grep '^\.')\" ]"

# 1 x 1 mm parts without gaps on a 10 m square sheet: 10^8 parts. A key stops each writer at
# once and no file is left; {Early} hands the next key over while the program draws or writes.
huge='4110000{Enter}{Early}210000{Enter}{Early}540{Enter}{Early}50{Enter}{Early}21{Enter}{Early}31{Enter}{Early}{Esc}{Early}7'
for k in 1 2 3; do huge+="${k}huge{Enter}{Early}{Esc}"; done
run "$huge{Esc}{Early}{Esc}{Early}{Esc}" huge-end.png
check "10^8 parts: a key stops the sheet's files and leaves none" \
  "[ -s huge-end.png ] && [ -z \"\$(ls -A | grep -v '^huge-end' | grep -i huge)\" ]"

if [ $fail -ne 0 ]; then tail -n 20 run.log 2>/dev/null; fi
exit $fail
