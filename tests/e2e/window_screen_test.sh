#!/bin/bash
# The window shows exactly what the headless run shows for the same keys and mouse: the
# start-up picture, a menu, an edited value, clicks and the wheel; the same on a 3840 x 2160
# screen, where the buffers grow past 3000 x 2000; and without a window manager the window
# fills the screen's work area. Esc in the main menu, after No to saving the edit, ends the
# program with exit code 0.
source "$(dirname "$0")/window_common.sh" "$@"

# Clicks button $1 at client pixel ($2, $3).
click_at() {
  local w h x y
  read -r w h x y < <(client_geometry)
  xdotool mousemove --window "$WINDOW" $((x + $2)) $((y + $3)) click "$1"
  sleep 0.3
}
move_to() {
  local w h x y
  read -r w h x y < <(client_geometry)
  xdotool mousemove --window "$WINDOW" $((x + $1)) $((y + $2))
  sleep 0.3
}

# Without a display the program says so in one line, names the headless way, exits 2.
out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$RASKROY" 2>&1 >/dev/null)
code=$?
check "without a display the program exits with code 2" "[ $code -eq 2 ]"
check "and says so in one line that names --headless" \
  "[ \$(printf '%s\n' \"\$out\" | wc -l) -eq 1 ] && printf '%s' \"\$out\" | grep -q -- --headless"

start_display 1280x1024
# A user with a Russian locale still sees numbers with a decimal point, as headless does.
if locale -a 2>/dev/null | grep -qi '^ru_RU\.utf-\?8$'; then PROGRAM_ENV="LC_ALL=ru_RU.UTF-8"; fi
start_program "$WORK/run"
PROGRAM_ENV=""
read -r W H X Y < <(client_geometry)
check "the window is maximised: the client area is the screen's width" "[ $W -eq 1280 ]"
check "the title is the cut system name" "[ \"\$(xdotool getwindowname $WINDOW)\" = 'САПР ' ]"
same_picture start ""

script="2"
keys 2
same_picture rectangular-menu "$script"

keys 1 BackSpace BackSpace BackSpace BackSpace BackSpace 5 5 5 Return
script+="1{Backspace}{Backspace}{Backspace}{Backspace}{Backspace}555{Enter}"
same_picture edited-value "$script"

# The mouse in the graphics area: a move, the wheel, a right click (Enter).
move_to 300 200
click_at 4 300 200
script+="{Move 300 200}{WheelUp}"
same_picture wheel "$script"
click_at 3 310 210
script+="{Move 310 210}{RClick 310 210}"
same_picture right-click "$script"

# A left click on the first menu row: the menu's click zones see the client position.
read -r W H X Y < <(client_geometry)
row=$((H - (H / 50 - 2) * 5))
click_at 1 60 $row
script+="{Move 60 $row}{Click 60 $row}"
same_picture left-click "$script"
keys Escape
script+="{Esc}"
same_picture back-in-main-menu "$script"

# The zoom window takes its two corners with the cursor, which follows the pointer: the
# pointer's screen position less the client area's origin must be the client position.
keys z
move_to 300 200
click_at 1 300 200
move_to 700 500
click_at 1 700 500
script+="z{Move 300 200}{Click 300 200}{Move 700 500}{Click 700 500}"
same_picture zoom-window "$script"

# Esc in the main menu asks about the edited value first; No ends the program.
keys Escape
check "Esc in the main menu asks before the edited inputs are dropped" "program_running"
keys n
wait_program_end 10
check "No ends the program" "! program_running"
check "with exit code 0" "[ '${PROGRAM_EXIT:-x}' = 0 ]"

# A screen larger than the framebuffer's first size.
start_display 3840x2160
start_program "$WORK/big"
read -r W H X Y < <(client_geometry)
check "the client area is 3840 wide and over 2000 high" "[ $W -eq 3840 ] && [ $H -gt 2000 ]"
same_picture big-start ""
keys 3
same_picture big-round-menu "3"

# No window manager: the window takes the whole work area itself.
start_display 1024x768 nowm
start_program "$WORK/nowm"
read -r W H X Y < <(client_geometry)
check "without a window manager the window fills the screen" \
  "[ $W -eq 1024 ] && [ \$(( $H + $Y )) -eq 768 ]"
same_picture nowm-start ""
keys 2
same_picture nowm-menu "2"
finish
