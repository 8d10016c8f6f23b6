#!/bin/bash
# The file outputs of the default layout, made through the menus as a user makes them, read by
# real programs: the DXF by ezdxf (read and audit) and by LibreCAD (printed to PDF), the PLT by
# hp2xx (rendered and compared with the screen); the UGF, GEO and TRE files line by line; the
# input-data file written byte for byte and read back through the file browser.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/readers_common.sh"
run() { "$RASKROY" --headless --size 1024x768 --keys "$1" --screenshot "$2" >run.log 2>&1; }
crlf_lines() { [ "$(grep -c $'\r$' "$1")" -eq "$(wc -l <"$1")" ]; }

# The screen of the default layout, and every export of it: main menu "1" (file), "5"
# (printer/export), the format's digit, a name and Enter; the pen devices ask the thickness per
# colour, the pass offset and (UGF) the title, the coordinate files the title: Enter keeps each.
run '' screen.png
run '154plan{Enter}{Enter}' dxf.png
run '152plan{Enter}{Enter}{Enter}{Enter}{Enter}' ugf.png
run '157plan{Enter}{Enter}{Enter}{Enter}' plt.png
run '153plan{Enter}{Enter}{Enter}' geo.png
run '156plan{Enter}{Enter}{Enter}' tre.png
check "every export was written" \
  "[ -s plan.DXF ] && [ -s plan.UGF ] && [ -s plan.PLT ] && [ -s plan.GEO ] && [ -s plan.TRE ]"
check "no temporary file left beside them" "[ -z \"\$(ls -A | grep '^\.')\" ]"

# DXF: ezdxf reads it, its audit finds nothing, the Russian texts come back as written.
cat >dxf_check.py <<'EOF'
import sys
import ezdxf
doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
for e in auditor.errors:
    print("audit:", e)
msp = doc.modelspace()
kinds = {}
for e in msp:
    kinds[e.dxftype()] = kinds.get(e.dxftype(), 0) + 1
texts = [t.dxf.text for t in msp.query("TEXT")]
print("encoding", doc.encoding, "entities", kinds)
ok = len(auditor.errors) == 0
ok &= kinds.get("POLYLINE") == 13  # the blank and its 12 parts
ok &= any(t.strip() == "Раскрой заготовок" for t in texts)
ok &= any(t.startswith("Длина детали, мм") and t.rstrip().endswith("400.0") for t in texts)
ok &= "1640" in texts and "630" in texts
sys.exit(0 if ok else 1)
EOF
check "ezdxf reads the DXF, audits it clean and decodes the Russian texts" \
  "$PY dxf_check.py plan.DXF"

mkdir -p xdg && chmod 700 xdg
QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work/xdg" timeout 300 \
  librecad dxf2pdf -a -o "$work/plan.pdf" plan.DXF >librecad.log 2>&1
check "LibreCAD prints the DXF to a one-page PDF" \
  "[ -s plan.pdf ] && pdfinfo plan.pdf | grep -q '^Pages: *1$'"
check "the PDF shows a picture" \
  "pdftoppm -r 30 -gray plan.pdf pdfpage && [ \"\$(convert pdfpage*.pgm -format '%[fx:mean<0.999]' info:)\" = 1 ]"

# PLT: hp2xx renders it without ignoring any instruction (pens above 8 are drawn with its own
# pens, which it mentions); the picture is the screen's.
hp2xx -m pbm -d 75 -f plan.pbm plan.PLT </dev/null >hp2xx.log 2>&1
code=$?
check "hp2xx renders the PLT" "[ $code -eq 0 ] && [ -s plan.pbm ]"
check "hp2xx takes every instruction" "grep -q 'HPGL command(s) ignored: 0' hp2xx.log"
convert screen.png ppm:screen.ppm
check "the plot matches the picture on the screen" \
  "$PY '$SRC/tests/e2e/formats_plot_compare.py' screen.ppm 664 plan.pbm"
check "the PLT ends with the parking line" "[ \"\$(tail -n 1 plan.PLT)\" = \$'PU0,0;SP0;\r' ]"

# UGF, GEO, TRE: titles, end lines, CR LF everywhere.
check "UGF title and end line" \
  "[ \"\$(head -n 1 plan.UGF)\" = \$'     X     Y  PenNo\r' ] && [ \"\$(tail -n 1 plan.UGF)\" = \$' 0.00  0.00 -1\r' ]"
check "GEO title and end line" \
  "[ \"\$(head -n 1 plan.GEO)\" = \$'     X     Y    Z  PenNo\r' ] && [ \"\$(tail -n 1 plan.GEO)\" = \$' 0 0 0 -1\r' ]"
check "GEO paths start with the colours of the parts, blank and dimensions" \
  "[ \"\$(awk '\$4+0 > 0 {print \$4+0}' plan.GEO | sort -un | tr '\n' ' ')\" = '10 11 12 ' ]"
check "TRE of a picture of polylines is its title and a zero line" \
  "[ \"\$(cat plan.TRE)\" = \$'  X1   Y1   Z1   X2   Y2   Z2   X3    Y3    Z3  PenNo\r\n 0\r' ]"
for f in plan.DXF plan.UGF plan.PLT plan.GEO plan.TRE; do
  check "$f has CR LF line ends" "crlf_lines $f"
done

# The input-data file: "1", "1", a name, Enter, Enter writes the defaults byte for byte.
expected() {  # the input-data file of the defaults, with the given part length
  printf '\r\n1\r\n  1 Тип деталей \r\n  3 Число деталей в ряду \r\n  4 Число рядов \r\n'
  printf ' %s Длина детали, мм \r\n 200.000 Ширина детали, мм\r\n' "$1"
  printf ' 400.000 Диаметр детали, мм \r\n 200.000 Диаметр отверстия, мм\r\n'
  printf ' 120.000 Смещение рядов, мм\r\n  2.0000 Толщина, мм\r\n'
  printf '  10.000 Зазор между деталями, мм\r\n  5.0000 Зазор по краям, мм\r\n'
  printf '  2.7000 Плотность, г/куб.см\r\n 0.050000 Масштаб\r\n'
}
expected 400.000 | iconv -f UTF-8 -t CP866 >defaults.expected
run '11plan{Enter}{Enter}' srz.png
check "the input-data file of the defaults is written byte for byte" "cmp plan.SRZ defaults.expected"

# "1", "2" lists the file in the browser and Enter reads it: a file with a longer part, read
# and saved again under another name, gives the same bytes and the same screen as typing the
# length into the rectangular-parts menu.
mkdir readback && cd readback || exit 1
expected 500.000 | iconv -f UTF-8 -t CP866 >in.SRZ
run '12{Shot browser.png}{Enter}1{Backspace}{Backspace}out{Enter}{Enter}{Esc}' read.png
check "the file read and saved again is the same file" "cmp in.SRZ out.SRZ"
run '21500{Enter}{Esc}1{Esc}' typed.png
convert read.png ppm:read.ppm && convert typed.png ppm:typed.ppm
check "reading the file shows what typing its length shows" "cmp -s read.ppm typed.ppm"
cd ..

# A file that cannot be created: a message naming it, no end-of-output notice, the menu goes on.
run '154nodir/plan{Enter}{Shot refused.png}x{Esc}' refused_end.png
check "a DXF into a missing directory writes nothing" "[ ! -e nodir ]"
check "the program went on after the refusal" "[ -s refused_end.png ] && [ -s refused.png ]"

exit $fail
