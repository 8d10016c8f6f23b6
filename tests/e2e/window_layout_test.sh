#!/bin/bash
# The text editor's own Russian layout under the system's keyboard layouts: on a US layout it
# maps the Latin keys ('.' becomes 'ю'); what a Russian system layout types, Cyrillic letters
# and its punctuation ('.' on the key of '/'), is kept as typed. And a line editor waiting
# while the window is resized is shown again at the new size, as the headless run at that
# size shows it.
source "$(dirname "$0")/window_common.sh" "$@"

start_display 1280x1024 nowm  # no window manager, so that the window can be resized
start_program "$WORK/run"

# A number entry (2, 1: the part's length) with "12" typed, then the window made smaller:
# its text rows show the entry as the headless run at the new size shows them (the picture
# above keeps the view fitted at the old size).
keys 2 1 1 2
xdotool windowsize "$WINDOW" 900 700
sleep 0.5
if wait_stable "$WORK/resized.png"; then
  headless_shot "$WORK/headless" "2112" "$WORK/resized.headless.png"
  read -r w h x y < <(client_geometry)
  rows="${w}x80+0+$((h - 80))"
  differ=$(compare -metric AE -extract "$rows" "$WORK/resized.png" "$WORK/resized.headless.png" null: 2>&1 | cut -d' ' -f1)
  check "after a resize the number entry is shown again ($differ pixels differ, size ${w}x$h)" \
    "[ '$differ' = 0 ] && [ $w -lt 1000 ]"
  [ "$differ" = 0 ] || { mkdir -p "$FAILURES" && cp "$WORK"/resized*.png "$FAILURES/"; }
else
  bad "the resized window shows no settled picture"
fi
keys Return Escape

# The file menu's "output to file": the name "t", then the comment, which is typed on the
# program's Russian layout.
keys 1 1
for i in $(seq 12); do xdotool key BackSpace; done
keys t Return
keys period comma a
setxkbmap ru
keys period comma Cyrillic_ef 2
setxkbmap us
keys Return
wait_for 10 test -s "$PROGRAM_DIR/t.SRZ"
# юбф from the US layout, then ".,ф2" as the Russian layout typed them (code page 866).
comment=$(head -c 9 "$PROGRAM_DIR/t.SRZ" | od -An -tx1 | tr -d ' \n')
check "the comment keeps what the Russian layout typed (got $comment)" \
  "[ '$comment' = 'eea1e42e2ce4320d0a' ]"
check "the program still runs" "program_running"
finish
