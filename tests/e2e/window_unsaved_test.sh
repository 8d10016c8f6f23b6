#!/bin/bash
# The window with unsaved inputs: the title shows "САПР ", the file's name and "*" while
# there are unsaved changes; New, Open and the title-bar close ask "Save file?" first, and
# Esc or the box's close button cancels the command with the inputs kept; Yes saves through
# the Save dialog before the close question.
source "$(dirname "$0")/window_common.sh" "$@"

start_display 1280x1024
RUN=$WORK/run
start_program "$RUN"

title() { xdotool getwindowname "$WINDOW"; }
title_is() { wait_for 5 sh -c "[ \"\$(xdotool getwindowname $WINDOW)\" = '$1' ]"; }
length_of() { [ -f "$1" ] && sed -n 6p "$1" | awk '{print $1}' || echo none; }
edit_length() {  # the part length typed in the rectangular menu, back in the main menu
  keys 2 1 BackSpace BackSpace BackSpace "$@" Return
  wait_stable "$WORK/edited.png"
  keys Escape
}

check "the title is 'САПР ' at the start" "title_is 'САПР '"
edit_length 5 5 5
check "an edit puts the mark in the title" "title_is 'САПР *'"

menu_command 1 3
wait_dialog 'Save As'
type_text PLAN
keys Return
after_dialog
check "saving puts the file's name in the title, without the mark" "title_is 'САПР PLAN.SRZ'"
edit_length 6 6 6
check "the next edit marks it again" "title_is 'САПР *PLAN.SRZ'"

# New: Esc in the question cancels it, and so does the question's close button.
menu_command 1 1
check "&New... asks 'Save file?'" "wait_dialog Edited"
keys Escape
after_dialog
check "Esc closes the question" "wait_dialog_gone Edited"
check "and no Save dialog follows" "! dialog_shown 'Save As'"
menu_command 1 1
wait_dialog Edited
keys alt+F4
after_dialog
check "the close button closes the question" "wait_dialog_gone Edited"
check "the inputs are kept" "title_is 'САПР *PLAN.SRZ'"
same_picture kept "21{Backspace}{Backspace}{Backspace}666{Enter}{Esc}" "$WORK/h-kept"

# Open: Esc in the question, no Open dialog.
menu_command 1 2
wait_dialog Edited
keys Escape
after_dialog
check "Esc to &Open...'s question shows no Open dialog" "! dialog_shown Open"

# The title-bar close: the save question first; Esc keeps the program running.
keys alt+F4
check "closing the window asks 'Save file?' first" "wait_dialog Edited"
keys Escape
after_dialog
check "Esc cancels the close" "! dialog_shown Exit"
check "the program still runs" "program_running"
# Yes: the Save dialog, then the close question, Yes ends the program.
keys alt+F4
wait_dialog Edited
keys alt+y
check "Yes shows the Save dialog" "wait_dialog 'Save As'"
type_text KEPT
keys Return
after_dialog
check "then the close question" "wait_dialog Exit"
keys Return
check "Yes ends the program" "wait_program_end 10"
check "the inputs were saved first" "[ \"\$(length_of $RUN/KEPT.SRZ)\" = 666.000 ]"
check "PLAN.SRZ keeps the saved length" "[ \"\$(length_of $RUN/PLAN.SRZ)\" = 555.000 ]"
finish
