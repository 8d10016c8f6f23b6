#!/bin/bash
# Save, New and Open of the menu bar through the real dialogs: "&Save..." with a typed name
# writes NAME.SRZ, the same file the headless run writes for the same keys; saving over it
# asks first; "&New..." restores the defaults (nothing to ask about once saved);
# "&Open..." reads the file back, and the window shows what the headless run shows at every
# step.
source "$(dirname "$0")/window_common.sh" "$@"

start_display 1280x1024
RUN=$WORK/run
start_program "$RUN"

# A part length of 555 instead of 400, back in the main menu.
# Each key that redraws is given time to finish: a key that arrives during a redraw stops it.
keys 2 1 BackSpace BackSpace BackSpace BackSpace BackSpace 5 5 5 Return
wait_stable "$WORK/edited.png"
keys Escape
edit="21{Backspace}{Backspace}{Backspace}{Backspace}{Backspace}555{Enter}{Esc}"

menu_command 1 3
check "&Save... shows the Save dialog" "wait_dialog 'Save As'"
type_text PLAN
keys Return
after_dialog
check "the dialog closes" "wait_dialog_gone 'Save As'"
check "the typed name is written with the extension SRZ" "wait_for 5 test -s '$RUN/PLAN.SRZ'"
headless_shot "$WORK/h-save" "$edit{Menu 103}PLAN{Enter}" "$WORK/h-save.png"
check "the file is the one the headless run writes" "cmp -s '$RUN/PLAN.SRZ' '$WORK/h-save/PLAN.SRZ'"
same_picture saved "$edit{Menu 103}PLAN{Enter}" "$WORK/h-saved"

# Saving over the file asks; No returns to the dialog, Esc cancels and nothing is written.
touch -d '2000-01-01' "$RUN/PLAN.SRZ"
menu_command 1 3
wait_dialog 'Save As'
type_text PLAN
keys Return
check "saving over a file asks first" "wait_dialog 'Confirm Save As'"
keys alt+n
after_dialog
check "No returns to the Save dialog" "dialog_shown 'Save As'"
keys Escape
after_dialog
check "Esc cancels the dialog" "wait_dialog_gone 'Save As'"
check "the file is left alone" "[ \$(stat -c %Y '$RUN/PLAN.SRZ') -lt 1000000000 ]"

# New: the inputs were just saved, so nothing is asked; the defaults are back.
saved="$edit{Menu 103}PLAN{Enter}"
menu_command 1 1
after_dialog
check "&New... after saving asks nothing" "! dialog_shown Edited"
same_picture new "$saved{Menu 101}" "$WORK/h-new"

# Open: the defaults of New are nothing to save, so the Open dialog comes at once; the file
# typed without its extension.
menu_command 1 2
check "&Open... after New shows the Open dialog at once" "wait_dialog Open"
check "without asking 'Save file?'" "! dialog_shown Edited"
type_text PLAN
keys Return
after_dialog
check "the Open dialog closes" "wait_dialog_gone Open"
same_picture opened "$saved{Menu 101}{Menu 102}$RUN/PLAN{Enter}" "$WORK/h-open"
check "the program still runs" "program_running"
finish
