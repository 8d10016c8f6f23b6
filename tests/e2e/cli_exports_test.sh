#!/bin/bash
# The command line's exports: for a table of input-data files every format written by
# `--load FILE --export FORMAT OUT` is byte for byte the file the output menu writes after the
# window's Open of the same file (headless key scripts, every question answered with Enter);
# `raskroy FILE.SRZ` shows what Open shows; bad input gives the right exit code, a message with
# the file and line, and no output file.
set -u
RASKROY=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
fail=0
check() { if ! eval "$2"; then echo "FAIL: $1"; fail=1; else echo "ok: $1"; fi; }

# The program's own default input-data file, the template of the table below.
"$RASKROY" --headless --keys '{Menu 103}base{Enter}' >/dev/null
check "the template file is written" "[ -s base.SRZ ]"

# name: title | the 13 values in the order of the file (kind, per row, rows, length, width,
# diameter, hole, shift, thickness, gap, margin, density, scale)
inputs=(
  "rect_default:|1 3 4 400 200 400 200 120 2 10 5 2.7 0.05"
  "rect_many:Лист 1|1 7 9 55.5 31.25 400 200 120 1.5 2.5 0 7.85 0.2"
  "round_default:диски|2 3 4 400 200 400 200 120 2 10 5 2.7 0.05"
  "round_small:|2 5 6 100 100 80.5 0 40.25 0.8 3 12 8.9 0.5"
  "one_part:x|1 1 1 1000 500 400 200 0 10 0 0 1 0.01"
)
python3 - "${inputs[@]}" <<'PY'
import sys, re
template = open("base.SRZ", "rb").read().split(b"\r\n")
for entry in sys.argv[1:]:
    name, rest = entry.split(":", 1)
    title, values = rest.split("|")
    lines = list(template)
    lines[0] = title.encode("cp866")
    for i, v in enumerate(values.split()):
        label = re.sub(rb"^\s*\S+", b"", lines[2 + i])
        lines[2 + i] = (" %s" % v).encode() + label
    open(name + ".SRZ", "wb").write(b"\r\n".join(lines))
PY

# format: output-menu digit, extension, number of questions the writer asks
formats=("ugf 2 UGF 3" "geo 3 GEO 1" "dxf 4 DXF 0" "tre 6 TRE 1" "plt 7 PLT 2")
for entry in "${inputs[@]}"; do
  name=${entry%%:*}
  mkdir -p "menu_$name" "cli_$name"
  all=()
  for f in "${formats[@]}"; do
    read -r fmt digit ext questions <<<"$f"
    keys="{Menu 102}../$name.SRZ{Enter}15${digit}OUT{Enter}"
    for ((i = 0; i < questions; ++i)); do keys+="{Enter}"; done
    (cd "menu_$name" && "$RASKROY" --headless --keys "$keys" >/dev/null)
    all+=(--export "$fmt" "cli_$name/out.$fmt")
  done
  "$RASKROY" --load "$name.SRZ" "${all[@]}"
  check "$name: every export in one run exits 0" "[ $? -eq 0 ]"
  for f in "${formats[@]}"; do
    read -r fmt digit ext questions <<<"$f"
    check "$name: $fmt is the menu's file byte for byte" \
      "[ -s menu_$name/OUT.$ext ] && cmp -s menu_$name/OUT.$ext cli_$name/out.$fmt"
  done
  # The production files: the output menu's item 8, then 1 DXF, 2 SVG, 3 PDF, 4 CSV. A PDF
  # holds the time it was made, so its CreationDate line is left out of the comparison.
  prod=()
  for f in "cut-dxf 1 DXF" "svg 2 SVG" "pdf 3 PDF" "csv 4 CSV"; do
    read -r fmt digit ext <<<"$f"
    (cd "menu_$name" && "$RASKROY" --headless --keys "{Menu 102}../$name.SRZ{Enter}158${digit}PROD{Enter}" >/dev/null)
    prod+=(--export "$fmt" "cli_$name/prod.$fmt")
  done
  "$RASKROY" --load "$name.SRZ" "${prod[@]}"
  check "$name: the production exports in one run exit 0" "[ $? -eq 0 ]"
  for f in "cut-dxf DXF" "svg SVG" "pdf PDF" "csv CSV"; do
    read -r fmt ext <<<"$f"
    check "$name: $fmt is the production menu's file" \
      "[ -s menu_$name/PROD.$ext ] && cmp -s <(grep -av CreationDate menu_$name/PROD.$ext) <(grep -av CreationDate cli_$name/prod.$fmt)"
  done
  # One export alone writes the same file as in the run with all of them.
  "$RASKROY" "$name.SRZ" --export dxf "cli_$name/alone.dxf"
  check "$name: FILE.SRZ without --load, one export" "cmp -s cli_$name/alone.dxf cli_$name/out.dxf"
done

# The file on the command line is what Open reads: the same screen once the file menu has
# been entered and left (Open leaves the picture where it was until the menu redraws it).
"$RASKROY" --headless --keys '{Menu 102}round_small.SRZ{Enter}1{Esc}' --screenshot open.png >/dev/null
"$RASKROY" --headless round_small.SRZ --keys '1{Esc}' --screenshot cli.png >/dev/null
"$RASKROY" --headless --keys '1{Esc}' --screenshot default.png >/dev/null
check "headless FILE.SRZ shows what Open shows" "cmp -s open.png cli.png"
check "and that is not the default screen" "! cmp -s open.png default.png"

# Bad input: exit code, one message naming the file (and the line), no output file.
head -c 120 rect_many.SRZ >short.SRZ
printf 'title\r\n1\r\n  1 kind\r\n  x per row\r\n' >letters.SRZ
mkdir adir
bad() {  # description, expected exit code, expected text in the message, arguments...
  local what=$1 code=$2 text=$3
  shift 3
  rm -f out.dxf
  local err
  err=$("$RASKROY" "$@" 2>&1 >/dev/null)
  local got=$?
  check "$what: exit $code" "[ $got -eq $code ]"
  printf '%s' "$err" | grep -qF -- "$text"
  check "$what: the message names the fault ($text)" "[ $? -eq 0 ]"
  check "$what: no output file" "[ ! -e out.dxf ] && ! ls .out.dxf* adir/.* 2>/dev/null | grep -q tmp"
}
bad "missing file" 1 "nosuch.SRZ: No such file" --load nosuch.SRZ --export dxf out.dxf
bad "a directory as the file" 1 "adir" --load adir --export dxf out.dxf
bad "file cut short" 1 "short.SRZ:8:" --load short.SRZ --export dxf out.dxf
bad "letters for a number" 1 "letters.SRZ:4:" --load letters.SRZ --export dxf out.dxf
bad "unknown format" 2 "unknown export format 'dwg'" --load base.SRZ --export dwg out.dxf
bad "format without OUT" 2 "--export" --load base.SRZ --export dxf
bad "malformed --sheet" 2 "bad --sheet '12x'" --load base.SRZ --sheet 12x --export dxf out.dxf
bad "--sheet with a letter" 2 "bad --sheet 'axb'" --load base.SRZ --sheet axb --export dxf out.dxf
bad "--parts without --sheet" 2 "--parts needs --sheet" --load base.SRZ --parts 3 --export dxf out.dxf
bad "export without a file" 2 "needs a drawing file" --export dxf out.dxf
bad "two drawing files" 2 "only one drawing file" base.SRZ one_part.SRZ --export dxf out.dxf
bad "OUT in a missing folder" 1 "no/such/dir/x.dxf" --load base.SRZ --export dxf no/such/dir/x.dxf
bad "OUT is a folder" 1 "adir" --load base.SRZ --export dxf adir
check "the folder OUT is left as it was" "[ -d adir ] && [ -z \"\$(ls -A adir)\" ]"
# A run with the screen tells the fault too, on the screen as Open does and on stderr, and
# goes on with the defaults.
err=$("$RASKROY" --headless short.SRZ --keys '{Shot message.png}{Enter}1{Esc}' --screenshot after.png 2>&1 >/dev/null)
check "headless with a malformed file: exit 0" "[ $? -eq 0 ]"
printf '%s' "$err" | grep -qF 'short.SRZ:8:'
check "headless with a malformed file: file and line on stderr" "[ $? -eq 0 ]"
"$RASKROY" --headless --screenshot plain.png >/dev/null
check "the message on the screen" "[ -s message.png ] && ! cmp -s message.png plain.png"
check "then the default inputs" "cmp -s after.png default.png"
echo keep >kept.dxf
"$RASKROY" --load short.SRZ --export dxf kept.dxf 2>/dev/null
check "a failed read leaves an existing OUT as it was" "[ \"\$(cat kept.dxf)\" = keep ]"
# --sheet applies the sheet menu's layout first: another blank, or no file when nothing fits.
"$RASKROY" --load base.SRZ --sheet 2000x1000 --export dxf sheet.dxf
check "--sheet 2000x1000: exit 0" "[ $? -eq 0 ]"
check "--sheet changes the layout exported" "[ -s sheet.dxf ] && ! cmp -s sheet.dxf cli_rect_default/out.dxf"
bad "--sheet on which nothing fits" 1 "no part fits" --load base.SRZ --sheet 10x10 --export dxf out.dxf
# After --sheet the production files are those of the sheet menu's item 7 for the same sheet:
# the whole answer (here two blocks, which the main layout cannot show: it gets the best
# uniform grid, and stderr says so).
mkdir -p menu_sheet
for f in "cut-dxf 1 DXF" "csv 4 CSV"; do
  read -r fmt digit ext <<<"$f"
  (cd menu_sheet && "$RASKROY" --headless \
    --keys "{Menu 102}../base.SRZ{Enter}44340{Enter}7${digit}SHEET{Enter}" >/dev/null)
done
err=$("$RASKROY" --load base.SRZ --sheet 2500x1250 --parts 340 --export cut-dxf sheet_cut.dxf \
  --export csv sheet.csv 2>&1 >/dev/null)
check "--sheet with production files: exit 0" "[ $? -eq 0 ]"
check "--sheet: stderr says the layout shows the best uniform arrangement" \
  "printf '%s' \"\$err\" | grep -q 'best uniform'"
check "--sheet: the cutting DXF is the sheet menu's" "[ -s menu_sheet/SHEET.DXF ] && cmp -s menu_sheet/SHEET.DXF sheet_cut.dxf"
check "--sheet: the report is the sheet menu's" "[ -s menu_sheet/SHEET.CSV ] && cmp -s menu_sheet/SHEET.CSV sheet.csv"
check "--sheet: 10 sheets for 340 parts in the report" "grep -q '^sheets_needed,.*,10,' sheet.csv"

# Files of several megabytes (many blocks of the output file, many batches of its writer
# thread) are, byte for byte, what the program wrote when it wrote every file on its own
# thread.
for fmt in plt dxf ugf geo; do
  "$RASKROY" --load round_default.SRZ --sheet 20000x20000 --export "$fmt" "big.$fmt" 2>/dev/null
done
check "multi-megabyte exports are unchanged" "sha256sum big.plt big.dxf big.ugf big.geo | diff - <(cat <<'SUMS'
87c1180a6d4163f57757940146e28198ca4e10dc12a6a02ff25938dc92a4f6ca  big.plt
1fb59a37a5ac1f6854faf88ac8c70b009e2f1a9d89d0a23c1c2f958fd7890ba3  big.dxf
8657c191a620e653406df79314b44811fde40d89bd2d8ceb822742a910e3f0a7  big.ugf
d67d2febf225141497463ebb0dc932025dbefda50451600b78790aedc1b9f1cb  big.geo
SUMS
)"
bad "--sheet with a production file where nothing fits" 1 "no part fits" --load base.SRZ --sheet 10x10 --export svg out.dxf
for fmt in cut-dxf svg pdf csv; do
  if "$RASKROY" --help | grep -q "^    $fmt "; then :; else fail=1; echo "FAIL: --help lists $fmt"; fi
done

"$RASKROY" --version | grep -qE '^raskroy [0-9]+\.[0-9]+'
check "--version" "[ $? -eq 0 ]"
for opt in --load --export --sheet --parts --version --headless --keys-file RASKROY_PRINT_TO_DIR; do
  "$RASKROY" --help | grep -q -- "$opt"
  check "--help lists $opt" "[ $? -eq 0 ]"
done
exit $fail
