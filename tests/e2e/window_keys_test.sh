#!/bin/bash
# Keys and mouse buttons as the X server sends them reach the program as the key bytes of
# the key table: extended codes with their Ctrl and Shift rows, nothing for Ctrl+Shift with
# an arrow or Shift with Page Up; a Cyrillic letter typed on a Russian layout arrives as its
# Windows-1251 byte and shows in a text entry exactly as the headless run shows it; Ctrl with
# the key of Z on the Russian layout is Ctrl-Z.
source "$(dirname "$0")/window_common.sh" "$@"

# The key bytes the window pushed since mark_keys, as hex on one line.
mark_keys() { KEYS_FROM=$(grep -c '^key ' "$PROGRAM_DIR/trace"); }
pushed() {
  sleep 0.3
  grep '^key ' "$PROGRAM_DIR/trace" | tail -n +$((KEYS_FROM + 1)) | cut -d' ' -f2 | tr '\n' ' ' |
    sed 's/ $//'
}
expect_keys() {  # name, expected hex bytes
  local got
  got=$(pushed)
  if [ "$got" = "$2" ]; then ok "$1"; else bad "$1: pushed '$got', expected '$2'"; fi
  mark_keys
}

start_display 1280x1024
start_program "$WORK/run"
mark_keys

# The extended keys, in the main menu (they pan the view; the picture is compared below).
keys_paced Left ctrl+Left shift+Up ctrl+shift+Left shift+Prior Next KP_Home ctrl+End Delete
expect_keys "arrows, pages, Home/End and Delete with their Ctrl and Shift rows" \
  "00 4b 00 73 00 98 00 51 00 47 00 75 00 53"
same_picture extended-keys "{Left}{Ctrl-Left}{Shift-Up}{PgDn}{Home}{Ctrl-End}{Delete}"

# The file menu's "output to file" item edits a name: clear it, then type on a Russian layout.
keys 1 1
for i in $(seq 12); do xdotool key BackSpace; done
mark_keys
setxkbmap ru
keys Cyrillic_a Cyrillic_YA
setxkbmap us
expect_keys "Cyrillic а and Я from a Russian layout arrive as 1251 e0 and df" "e0 df"
type_text "ё"
expect_keys "a Unicode keysym arrives as its 1251 byte" "b8"
same_picture cyrillic-text \
  "{Left}{Ctrl-Left}{Shift-Up}{PgDn}{Home}{Ctrl-End}{Delete}11$(printf '{Backspace}%.0s' $(seq 12))аЯё"

keys Escape Escape
mark_keys
setxkbmap ru
keys ctrl+Cyrillic_ya
setxkbmap us
expect_keys "Ctrl with the Z key of a Russian layout is Ctrl-Z (26)" "1a"

# Mouse buttons over the client area.
read -r W H X Y < <(client_geometry)
xdotool mousemove --window "$WINDOW" $((X + 200)) $((Y + 150))
sleep 0.2
mark_keys
xdotool click 1; sleep 0.2
xdotool click 3; sleep 0.2
xdotool click 2; sleep 0.2
xdotool keydown ctrl click 2 keyup ctrl; sleep 0.2
xdotool click 4; sleep 0.2
xdotool click 5
expect_keys "left 32, right 13, middle B, Ctrl+middle nothing, wheel PgUp and PgDn" \
  "20 0d 42 00 49 00 51"
check "the program still runs" "program_running"
finish
