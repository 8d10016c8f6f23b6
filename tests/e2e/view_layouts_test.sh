#!/bin/bash
# Zoom and pan inside the cursor loop in every window layout, and deep zooms into a tilted
# view, headless at 1024x768. Screenshots are kept in view_layouts/ of the build directory.
set -u
RASKROY=$(realpath "$1")
out=$PWD/view_layouts
rm -rf "$out" && mkdir -p "$out"
fail=0
check() { if ! eval "$2"; then echo "FAIL: $1"; fail=1; else echo "ok: $1"; fi; }
run() { (cd "$out" && "$RASKROY" --headless --size "$1" --keys "$2"); }
# Pixels that differ between two PNG files in a crop (WxH+X+Y).
differ() { compare -metric AE -extract "$3" "$1" "$2" null: 2>&1 | cut -d' ' -f1; }
# Pixels that are not black in a crop.
lit() {
  convert "$1" -crop "$2" +repage -fill white +opaque black -format '%[fx:int(mean*w*h+0.5)]' info:
}

# The zoom window's cursor loop takes PgUp and the Ctrl-arrows. What they did stays after the
# loop, as the same zoom and pan from the menu (where the plain arrows pan) would leave it.
graphics=1024x660+0+0
for layout in '!' '@' '$'; do
  name=$(printf '%s' "$layout" | od -An -tx1 | tr -d ' ')
  run 1024x768 "${layout}{Shot $name-plain.png}"
  run 1024x768 "${layout}Z{PgUp}{PgUp}{Ctrl-Left}{Ctrl-Up}{Esc}{Shot $name-loop.png}"
  run 1024x768 "${layout}{PgUp}{PgUp}{Left}{Up}{Shot $name-menu.png}"
  check "layout '$layout': zoom and pan in the cursor loop change the picture" \
    "[ \"\$(differ $out/$name-plain.png $out/$name-loop.png $graphics)\" -gt 5000 ]"
  check "layout '$layout': as the same keys in the menu do" \
    "[ \"\$(differ $out/$name-menu.png $out/$name-loop.png $graphics)\" -eq 0 ]"
done
# A repaint of the window layout (Ctrl-R) after the loop keeps the loop's view.
run 1024x768 '@Z{PgUp}{Esc}{Ctrl-R}{Shot repainted.png}'
run 1024x768 '@{PgUp}{Ctrl-R}{Shot repainted-menu.png}'
check "Ctrl-R after the loop keeps its zoom" \
  "[ \"\$(differ $out/repainted.png $out/repainted-menu.png $graphics)\" -eq 0 ]"

# Turned 45 degrees away (three Ctrl-Down) and zoomed by two zoom windows onto the corner of
# a part: the part lies far behind the view's centre in depth units, and its outline is still
# drawn, as it is when turned towards the viewer.
inner=600x400+150+40  # inside the frame, without the axes icon
deep() {  # $1 the turns, $2 the shot; the corner lies at (506, 232) after the first window
  run 800x600 "$1Z{Click 355 303}{Click 365 313}Z{Click 496 222}{Click 516 242}{Shot $2}"
}
deep '{Ctrl-Down}{Ctrl-Down}{Ctrl-Down}' away.png
deep '{Ctrl-Up}{Ctrl-Up}{Ctrl-Up}' towards.png
check "deep zoom into a view turned away draws the part" "[ \"\$(lit $out/away.png $inner)\" -gt 300 ]"
check "deep zoom into a view turned towards draws the part" "[ \"\$(lit $out/towards.png $inner)\" -gt 300 ]"
exit $fail
