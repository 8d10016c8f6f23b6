#!/bin/bash
# The menus as a user meets them, headless: main menu, rectangular menu, an edited item,
# Esc back and Esc (with No to saving the edit) to the end, at two window sizes; Save through the window menu writes the
# input-data file; opening an unreadable file keeps the inputs and says which line failed.
set -u
RASKROY=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
check() { if ! eval "$2"; then echo "FAIL: $1"; fail=1; else echo "ok: $1"; fi; }

# Pixels that differ between two PNG files, optionally only in a crop (WxH+X+Y).
differ() {
  local crop=${3:-}
  if [ -n "$crop" ]; then
    convert "$1" -crop "$crop" +repage "$work/x1.png" && convert "$2" -crop "$crop" +repage "$work/x2.png"
    compare -metric AE "$work/x1.png" "$work/x2.png" null: 2>&1 | cut -d' ' -f1
  else
    compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1
  fi
}

for size in 1024x768 1920x1080; do
  w=${size%x*}
  h=${size#*x}
  rows=$(( 8 * (h / 50 - 2) ))        # the menu rows at the bottom
  text="${w}x${rows}+0+$(( h - rows ))"
  graphics="${w}x$(( h - rows - 4 ))+0+0"
  d="$work/$size"
  mkdir -p "$d"
  (cd "$d" && "$RASKROY" --headless --size "$size" \
     --keys '{Shot main.png}2{Shot rect.png}2500{Enter}{Shot edited.png}{Esc}{Shot back.png}{Esc}{Shot asked.png}n{Shot after.png}x' \
     --screenshot end.png)
  check "$size: the run exits 0" "[ $? -eq 0 ]"
  check "$size: every screenshot up to the last Esc" \
    "[ -s $d/main.png ] && [ -s $d/rect.png ] && [ -s $d/edited.png ] && [ -s $d/back.png ]"
  check "$size: Esc in the main menu asks about the edit" "[ -s $d/asked.png ]"
  check "$size: No to it ends the program" "[ ! -e $d/after.png ] && [ -s $d/end.png ]"
  check "$size: '2' shows another menu" "[ \"\$(differ $d/main.png $d/rect.png $text)\" -gt 1000 ]"
  check "$size: '2' keeps the picture" "[ \"\$(differ $d/main.png $d/rect.png $graphics)\" -eq 0 ]"
  check "$size: the edit changes the picture" \
    "[ \"\$(differ $d/rect.png $d/edited.png $graphics)\" -gt 1000 ]"
  check "$size: the edit changes the item's value" \
    "[ \"\$(differ $d/rect.png $d/edited.png $text)\" -gt 10 ]"
  check "$size: Esc returns to the main menu" "[ \"\$(differ $d/main.png $d/back.png $text)\" -eq 0 ]"
done

# Save from the window menu: the input-data file of the edited layout.
(cd "$work" && "$RASKROY" --headless --keys '22500{Enter}{Menu 103}PLAN{Enter}{Esc}{Esc}')
check "Save writes PLAN.SRZ" "[ -s $work/PLAN.SRZ ]"
line7=$(sed -n 7p "$work/PLAN.SRZ" | iconv -f CP866 -t UTF-8 | tr -d '\r')
check "the edited width is in the file" "[ \"$line7\" = ' 500.000 Ширина детали, мм' ]"
check "the file has CR LF line ends" "[ \$(grep -c \$'\r\$' $work/PLAN.SRZ) -eq 15 ]"

# Opening a file with a letter where a number stands: the defaults stay, line 6 is named.
sed '6s/.*/ abc Длина/' "$work/PLAN.SRZ" >"$work/BAD.SRZ"
(cd "$work" && "$RASKROY" --headless \
   --keys '{Shot before.png}{Menu 102}BAD{Enter}{Shot message.png}x{Shot after.png}' \
   --screenshot end.png)
check "the unreadable file gives a message" \
  "[ \"\$(differ $work/before.png $work/message.png 1024x104+0+664)\" -gt 100 ]"
check "the picture stays the default one" \
  "[ \"\$(differ $work/before.png $work/after.png 1024x660+0+0)\" -eq 0 ]"
exit $fail
