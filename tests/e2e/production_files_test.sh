#!/bin/bash
# The production files (cutting DXF, SVG, PDF at 1:1, CSV report) of a table of layouts, made
# through the menus as a user makes them and read back by real readers: ezdxf (read, audit,
# units, layers, every circle and rectangle against the layout formulas), LibreCAD (printed to
# PDF, the blank's proportions), rsvg-convert (the SVG's size in mm), pdfinfo (the PDF's page
# in points), Python's csv (the report against the results table of the picture export).
# The view and the scheme's scale do not change these files; a layout with no parts or with
# results that are not numbers writes none; the picture exports stay as they were.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/readers_common.sh"
run() { "$RASKROY" --headless --size 1024x768 --keys "$1" --screenshot "$2" >>run.log 2>&1; }

# Main menu "1" file, "5" printer/export, "8" production; then each file: its digit, (a key
# for a warning), the name, Enter, and a key after "Вывод завершен". Esc back to the output
# sub-menu, "4" the picture DXF, whose texts are the results table.
production_keys() {  # NAME [KEY AFTER THE WARNING]
  local keys="158" k
  for k in 1 2 3 4; do keys+="$k${2:-}$1{Enter}{Enter}"; done
  echo "$keys{Esc}4$1-picture{Enter}{Enter}"
}

# name | keys that set the layout (and leave its menu) | inputs for the checker
cases=(
  "rect|2{Esc}|kind=1"
  "rect_custom|21300{Enter}2150{Enter}35{Enter}45{Enter}52{Enter}67.5{Enter}722.5{Enter}{Esc}{Esc}|kind=1 length=300 width=150 gap=5 cx=5 cy=2 margin=7.5 density=2.5"
  "rect_single|241{Enter}51{Enter}{Esc}|kind=1 cx=1 cy=1"
  "round|3{Esc}|kind=2"
  "round_hole0|3730{Enter}{Esc}{Esc}|kind=2 hole=0"
  "round_shift0|320{Enter}{Esc}|kind=2 shift=0"
  "round_big_shift|32500{Enter}{Esc}|kind=2 shift=500"
  "round_single|341{Enter}51{Enter}{Esc}|kind=2 cx=1 cy=1"
  "round_scale|380.2{Enter}{Esc}|kind=2"
  "round_turned|3{Esc}{Ctrl-Left}{Ctrl-Left}{Ctrl-Up}|kind=2"
)
for c in "${cases[@]}"; do
  IFS='|' read -r name setup inputs <<<"$c"
  run "$setup$(production_keys "$name")" "$name.png"
  check "$name: the four files and the picture were written" \
    "[ -s $name.DXF ] && [ -s $name.SVG ] && [ -s $name.PDF ] && [ -s $name.CSV ] && [ -s $name-picture.DXF ]"
  check "$name: ezdxf, the SVG and the report agree with the layout and the table" \
    "$PY '$SRC/tests/e2e/production_check.py' $name $name-picture.DXF $inputs"
  # The blank's size from the report, in mm, for the page checks.
  read -r L W < <($PY -c "
import csv
rows = {r[0]: r[2] for r in csv.reader(open('$name.CSV', encoding='utf-8-sig'))}
print(rows['blank_length'], rows['blank_width'])")
  check "$name: the PDF page is the blank plus 10 mm on every side, in points" \
    "pdfinfo $name.PDF | $PY -c \"
import re, sys
w, h = map(float, re.search(r'Page size: *([0-9.]+) x ([0-9.]+) pts', sys.stdin.read()).groups())
near = lambda a, b: abs(a - b) <= 1e-5 * b + 0.01  # pdfinfo shows 6 digits
sys.exit(0 if near(w, ($L + 20) * 72 / 25.4) and near(h, ($W + 20) * 72 / 25.4) else 1)\""
  check "$name: rsvg-convert renders the SVG at its size in mm" \
    "rsvg-convert -f pdf -o $name-svg.pdf $name.SVG && pdfinfo $name-svg.pdf | $PY -c \"
import re, sys
w, h = map(float, re.search(r'Page size: *([0-9.]+) x ([0-9.]+) pts', sys.stdin.read()).groups())
near = lambda a, b: abs(a - b) <= 1e-5 * b + 0.01  # pdfinfo shows 6 digits
sys.exit(0 if near(w, $L * 72 / 25.4) and near(h, $W * 72 / 25.4) else 1)\""
done

# The scheme's scale and the view do not reach the production files.
for name in round_scale round_turned; do
  check "$name: the DXF and the SVG are those of the default round layout" \
    "cmp -s $name.DXF round.DXF && cmp -s $name.SVG round.SVG"
  check "$name: the report is the default round layout's but for the scale" \
    "diff <(grep -v '^scale,' $name.CSV) <(grep -v '^scale,' round.CSV) >/dev/null"
done

# LibreCAD prints the cutting DXF (to NAME.pdf beside it); the ink on its page has the blank's
# proportions.
mkdir -p xdg && chmod 700 xdg
for name in rect round_hole0; do
  QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work/xdg" timeout 300 \
    librecad dxf2pdf -a $name.DXF >>librecad.log 2>&1
  check "$name: LibreCAD prints the cutting DXF to one page" \
    "[ -s $name.pdf ] && pdfinfo $name.pdf | grep -q '^Pages: *1$'"
  pdftoppm -r 60 -gray -singlefile $name.pdf $name-librecad
  check "$name: the page shows the blank at its proportions" "$PY -c \"
import csv, sys
sys.path.insert(0, '$SRC/tests/e2e')
from pnm import read_pnm
magic, w, h, px = read_pnm('$name-librecad.pgm')
ink = [(i % w, i // w) for i, v in enumerate(px) if v < 128]
xs, ys = [x for x, _ in ink], [y for _, y in ink]
shape = (max(xs) - min(xs) + 1) / (max(ys) - min(ys) + 1)
rows = {r[0]: float(r[2]) for r in list(csv.reader(open('$name.CSV', encoding='utf-8-sig')))[1:]}
print('page ink', max(xs) - min(xs) + 1, 'x', max(ys) - min(ys) + 1)
sys.exit(0 if abs(shape / (rows['blank_length'] / rows['blank_width']) - 1) < 0.02 else 1)\""
done

# LibreCAD takes the drawing units as millimetres: a 50 x 30 mm blank printed at 1:1 on A4
# measures 50 x 30 mm on the page (the lines' width and a pixel at 100 dpi aside).
run "2140{Enter}220{Enter}41{Enter}51{Enter}{Esc}1581small{Enter}{Enter}" small.png
QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work/xdg" timeout 300 \
  librecad dxf2pdf -c -s 1 small.DXF >>librecad.log 2>&1
pdftoppm -r 100 -gray -singlefile small.pdf small-librecad
check "LibreCAD prints the cutting DXF at 1:1 in millimetres" "$PY -c \"
import sys
sys.path.insert(0, '$SRC/tests/e2e')
from pnm import read_pnm
magic, w, h, px = read_pnm('small-librecad.pgm')
ink = [(i % w, i // w) for i, v in enumerate(px) if v < 200]
xs, ys = [x for x, _ in ink], [y for _, y in ink]
mm = ((max(xs) - min(xs) + 1) * 25.4 / 100, (max(ys) - min(ys) + 1) * 25.4 / 100)
print('printed blank %.2f x %.2f mm' % mm)
sys.exit(0 if abs(mm[0] - 50) < 0.6 and abs(mm[1] - 30) < 0.6 else 1)\""

# Overlapping parts: a warning first (one key), then the files as computed.
run "33-50{Enter}{Esc}1581{Shot warning.png}{Enter}{Shot prompt.png}overlap{Enter}{Enter}{Esc}{Esc}{Esc}" overlap.png
check "a negative gap is written as computed, after the warning" \
  "[ -s overlap.DXF ] && $PY -c \"
import ezdxf, sys
c = sorted(e.dxf.center[0] for e in ezdxf.readfile('overlap.DXF').modelspace().query('CIRCLE')
           if e.dxf.layer == 'PARTS' and abs(e.dxf.center[1] - 205) < 1e-6)
sys.exit(0 if abs(c[1] - c[0] - 350) < 1e-6 else 1)\""
run "3{Esc}1581{Shot no-warning.png}{Esc}{Esc}{Esc}{Esc}" no-warning-end.png
text_rows_differ() {  # A.png B.png: whether the text rows below the graphics area differ
  convert "$1" -crop 1024x104+0+664 +repage rows-a.png
  convert "$2" -crop 1024x104+0+664 +repage rows-b.png
  local n
  n=$(compare -metric AE rows-a.png rows-b.png null: 2>&1)
  [[ "$n" =~ ^[0-9]+$ ]] && [ "$n" != 0 ]
}
check "the warning stands in the text rows where the name would be asked" \
  "text_rows_differ warning.png no-warning.png"
check "after a key the name is asked as without a warning" \
  "! text_rows_differ prompt.png no-warning.png"

# No parts, or results that are not numbers: no file, and the program goes on.
run "240{Enter}{Esc}1581{Enter}1none{Enter}{Enter}{Esc}{Esc}{Esc}" none.png
check "a count of 0 writes no cutting DXF" "[ ! -e none.DXF ] && [ ! -e none ]"
run "21100000000000000000000{Enter}2100000000000000000000{Enter}{Esc}1584{Enter}4inf{Enter}{Enter}{Esc}{Esc}{Esc}" inf.png
check "results that are not finite write no report" "[ ! -e inf.CSV ] && [ ! -e inf ]"
check "no temporary file left anywhere" "[ -z \"\$(ls -A | grep '^\.')\" ]"

# The picture exports of the default layouts are, byte for byte, what the program wrote before
# the production files and the figures on the screen existed.
picture_exports() {  # PREFIX DIR
  mkdir -p "$2" && (cd "$2" &&
  for k in '4plan{Enter}{Enter}' '2plan{Enter}{Enter}{Enter}{Enter}{Enter}' \
           '7plan{Enter}{Enter}{Enter}{Enter}' '3plan{Enter}{Enter}{Enter}' '6plan{Enter}{Enter}{Enter}'; do
    "$RASKROY" --headless --size 1024x768 --keys "${1}15$k" --screenshot /dev/null >/dev/null 2>&1
  done && sha256sum plan.DXF plan.GEO plan.PLT plan.TRE plan.UGF)
}
check "the picture exports of the rectangular defaults are unchanged" "diff <(picture_exports '' rect-exports) - <<'SUMS'
8d819d08a789780796cd68f413a1451e31f07e075b5e65409f55bb58b2acc937  plan.DXF
c95f1898d68d64273e4a957d671b5b98342824ed0e875c00186bf16694ca1dd6  plan.GEO
e9fc95bcdadc62ff37c4d0a5a4536ea005aae625301add3c9ee64c630716a506  plan.PLT
d7fa89cf540e04dd594f9e5f15fc0c301b0946415ba2ccce4b043b342d72a525  plan.TRE
931e2c4a7df5fb0e684120a1127f88fff38188b9125287813a1fc146a512807c  plan.UGF
SUMS"
check "the picture exports of the round defaults are unchanged" "diff <(picture_exports '3{Esc}' round-exports) - <<'SUMS'
8c9ae4f57af46b98580231d17639b50d9180257e585101523136cdd57f9029bd  plan.DXF
4fd8f0ee38adda25489c667bb39bb697026912366fdc432c342cf232f0b495d3  plan.GEO
15e9838fb3179d3426753ab61dc2995dd14a73004f849e3dc6a6c20b8a0dc576  plan.PLT
d7fa89cf540e04dd594f9e5f15fc0c301b0946415ba2ccce4b043b342d72a525  plan.TRE
0a67f9b43829800b54e0c1001e1ca75ba5840515285b50d26f073efb6bd76c41  plan.UGF
SUMS"
if [ $fail -ne 0 ]; then tail -n 20 run.log librecad.log 2>/dev/null; fi
exit $fail
