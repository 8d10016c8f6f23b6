#!/bin/bash
# The view keys as a user meets them, headless at 1024x768: zoom, pan, rotation, the window
# layouts and Tab, the colour schemes, the zoom window with its cursor, and that the cursor
# and the rubber band leave nothing behind. Screenshots are kept in view_keys/ of the build
# directory for a look.
set -u
RASKROY=$(realpath "$1")
out=$PWD/view_keys
rm -rf "$out" && mkdir -p "$out"
fail=0
check() { if ! eval "$2"; then echo "FAIL: $1"; fail=1; else echo "ok: $1"; fi; }

# Pixels that differ between two PNG files in a crop (WxH+X+Y).
differ() {
  convert "$1" -crop "$3" +repage "$out/x1.png" && convert "$2" -crop "$3" +repage "$out/x2.png"
  compare -metric AE "$out/x1.png" "$out/x2.png" null: 2>&1 | cut -d' ' -f1
}
# The colour of one pixel as RRGGBB.
pixel() { convert "$1" -format "%[hex:p{$2,$3}]" info:; }
run() { (cd "$out" && "$RASKROY" --headless --size 1024x768 --keys "$1" --screenshot end.png); }

graphics=1024x660+0+0   # above the menu rows (664 pixels high at this size)
inner=1000x520+20+20    # without the frame, the window label and the axes icon

run '{Shot default.png}{PgUp}{PgUp}{Shot zoomed.png}{PgDn}{PgDn}{Shot unzoomed.png}'
check "the run exits 0" "[ $? -eq 0 ]"
check "PgUp twice zooms the picture" "[ \"\$(differ $out/default.png $out/zoomed.png $graphics)\" -gt 5000 ]"
check "PgDn twice brings it back" "[ \"\$(differ $out/default.png $out/unzoomed.png $graphics)\" -lt 20 ]"

# The program's arrows pan: Left moves the picture a quarter of the width (256 pixels) left.
run '{Left}{Shot left.png}'
check "Left pans by a quarter of the window" \
  "[ \"\$(differ $out/default.png $out/left.png 600x480+300+40)\" -gt 5000 ] &&
   [ \"\$(convert $out/default.png -crop 600x480+300+40 +repage $out/a.png &&
          convert $out/left.png -crop 600x480+44+40 +repage $out/b.png &&
          compare -metric AE $out/a.png $out/b.png null: 2>&1 | cut -d' ' -f1)\" -lt 20 ]"

run '{Ctrl-Up}{Ctrl-Up}{Ctrl-Up}{Shot turned.png}'
check "Ctrl-Up three times turns the picture" \
  "[ \"\$(differ $out/default.png $out/turned.png $inner)\" -gt 5000 ]"
run "$(printf '{Ctrl-Up}%.0s' $(seq 24)){Shot around.png}"
check "24 turns of 15 degrees come back to the start" \
  "[ \"\$(differ $out/default.png $out/around.png $graphics)\" -lt 20 ]"

# Four windows: each framed in blue, the label in window 4 only.
run '${Shot four.png}'
check "four windows are framed" \
  "[ $(pixel $out/four.png 509 300) = 0000FF ] && [ $(pixel $out/four.png 513 300) = 0000FF ] &&
   [ $(pixel $out/four.png 300 333) = 0000FF ] && [ $(pixel $out/four.png 700 333) = 0000FF ]"
check "window 4 has the label" "[ $(pixel $out/four.png 5 5) = FFFFFF ]"

# Two windows, then Tab: the label goes to window 3.
run '@{Shot two.png}{Tab}{Shot tab.png}'
check "two windows: the label in window 2" \
  "[ $(pixel $out/two.png 6 6) = FFFFFF ] && [ $(pixel $out/two.png 646 6) = 000000 ]"
check "Tab: the label in window 3" \
  "[ $(pixel $out/tab.png 6 6) = 000000 ] && [ $(pixel $out/tab.png 646 6) = FFFFFF ]"

# The colour schemes: the picture's background and the menu rows' background change.
run ';{Shot scheme1.png};{Shot scheme2.png};{Shot scheme3.png};{Shot scheme4.png};{Shot scheme0.png}'
expect_bg=(000000 404040 808080 C0C0C0 FFFFFF)
expect_text=(000000 000000 C0C0C0 808080 FFFFFF)
for s in 1 2 3 4 0; do
  check "scheme $s: picture background" "[ $(pixel $out/scheme$s.png 600 300) = ${expect_bg[$s]} ]"
  check "scheme $s: menu rows background" "[ $(pixel $out/scheme$s.png 760 700) = ${expect_text[$s]} ]"
done

# The zoom window: first corner, rubber band, then the picture of the rectangle.
run 'Z{Click 300 100}{Move 600 400}{Ctrl-N}{Shot rubber.png}{Click 600 400}{Shot zoom.png}'
check "the rubber band is drawn" "[ \"\$(differ $out/default.png $out/rubber.png $inner)\" -gt 500 ]"
check "the zoom window shows the rectangle" "[ \"\$(differ $out/default.png $out/zoom.png $inner)\" -gt 5000 ]"
check "the coordinate box is shown" "[ \"\$(differ $out/default.png $out/rubber.png 180x104+844+664)\" -gt 100 ]"

# Cancelled at the second corner: the picture is as before, with no trace of the cursor.
run 'Z{Click 300 100}{Move 500 300}{Esc}{Shot cancelled.png}'
check "a cancelled zoom window leaves the picture unchanged" \
  "[ \"\$(differ $out/default.png $out/cancelled.png 1024x662+0+0)\" -eq 0 ]"
check "and the menu again" "[ \"\$(differ $out/default.png $out/cancelled.png 1024x104+0+664)\" -eq 0 ]"

exit $fail
