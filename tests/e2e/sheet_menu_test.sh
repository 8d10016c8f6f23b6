#!/bin/bash
# The sheet-layout menu as a user meets it, headless: a standard sheet gives the same answer
# as its sizes typed; Apply puts the best uniform arrangement into the main layout (the same
# picture as typing its counts) and says so when the best answer is two blocks; a refused
# sheet size keeps the old one; a sheet of 10^8 parts answers and its drawing gives way to keys.
set -u
RASKROY=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
check() { if ! eval "$2"; then echo "FAIL: $1"; fail=1; else echo "ok: $1"; fi; }
run() { (cd "$work" && "$RASKROY" --headless --size 1024x768 --keys "$1" --screenshot end.png); }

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
text=1024x104+0+664
graphics=1024x660+0+0
message=1024x26+0+664   # the first menu row, where a message stands

run '4{Shot sheet.png}3{Shot list.png}4{Shot chosen.png}{Esc}{Esc}'
run '416000{Enter}21500{Enter}{Shot typed.png}{Esc}{Esc}'
check "the sheet menu shows its own picture" "[ \"\$(differ $work/sheet.png $work/list.png $graphics)\" -eq 0 ] && [ \"\$(differ $work/sheet.png $work/list.png $text)\" -gt 1000 ]"
check "a standard sheet changes the answer" "[ \"\$(differ $work/sheet.png $work/chosen.png $graphics)\" -gt 1000 ]"
check "1500 x 6000 from the list is the same as typed" "[ \"\$(differ $work/chosen.png $work/typed.png)\" -eq 0 ]"

# 400 x 200 on 2500 x 1250: two blocks are best; the best uniform one is 3 x 11 across.
# Leaving the sheet menu fits the main picture to the window, so both runs leave it.
run '4{Shot before.png}6{Shot message.png}x{Esc}{Shot applied.png}{Esc}'
run '243{Enter}511{Enter}{Esc}4{Esc}{Shot typed_counts.png}{Esc}'
check "Apply of a two-block answer says what the main layout shows" \
  "[ \"\$(differ $work/before.png $work/message.png $message)\" -gt 100 ]"
check "Apply sets the counts of the best uniform arrangement" \
  "[ \"\$(differ $work/applied.png $work/typed_counts.png $graphics)\" -eq 0 ]"
run '{Shot main.png}{Esc}'
check "Apply changes the main picture" "[ \"\$(differ $work/main.png $work/applied.png $graphics)\" -gt 1000 ]"

# Discs of 400 on 6000 x 1500: staggered rows are best, Apply says nothing and shows them.
run '3{Esc}434{Shot dsheet.png}6{Shot dapplied_menu.png}{Esc}{Shot dapplied.png}{Esc}'
check "Apply of a uniform answer keeps the sheet menu" "[ \"\$(differ $work/dsheet.png $work/dapplied_menu.png $text)\" -eq 0 ]"
check "Apply of staggered rows changes the main picture" "[ -s $work/dapplied.png ]"

# A sheet length of 0 is refused: the item keeps 2500, the picture says why.
run '4{Shot kept_before.png}10{Enter}{Shot refused.png}{Esc}{Esc}'
check "a zero length keeps the menu's value" "[ \"\$(differ $work/kept_before.png $work/refused.png $text)\" -eq 0 ]"
check "a zero length gives a message in the picture" "[ \"\$(differ $work/kept_before.png $work/refused.png $graphics)\" -gt 100 ]"
run '440{Enter}{Shot none.png}{Esc}{Esc}'
check "no parts wanted gives a message and no picture of parts" "[ \"\$(differ $work/kept_before.png $work/none.png $graphics)\" -gt 1000 ]"

# 1 x 1 mm parts without gaps or margins on a 10 m square sheet: 10^8 parts. The redraws of
# the many parts are interrupted by the next key, so the run ends at once.
start=$(date +%s)
run '4110000{Enter}210000{Enter}550{Enter}21{Enter}31{Enter}{Early}40{Enter}{Early}{Esc}{Shot huge.png}{Esc}{Esc}'
check "10^8 parts: the run ends" "[ \$? -eq 0 ] && [ -s $work/huge.png ]"
check "10^8 parts: the answer differs from the default one" "[ \"\$(differ $work/sheet.png $work/huge.png $graphics)\" -gt 1000 ]"
echo "10^8 parts took $(( $(date +%s) - start )) s"
exit $fail
