#!/bin/bash
# The close question with unchanged inputs: the title-bar close and "E&xit" ask "Закончить
# работу?" (caption "Exit"); No leaves the program as it was, still taking keys; Yes ends it
# at once with exit code 0.
source "$(dirname "$0")/window_common.sh" "$@"

start_display 1280x1024
start_program "$WORK/run"

# The title bar's close button (openbox closes the active window on Alt+F4).
keys alt+F4
check "closing the window asks the question" "wait_dialog Exit"
keys alt+n
after_dialog
check "No closes the question" "wait_dialog_gone Exit"
check "No keeps the program running" "program_running"
keys 2
same_picture after-no "2"

# "E&xit" of the menu bar, answered No and then Yes (Enter: Yes is the default button).
keys Escape
menu_command 1 5
check "E&xit asks the question" "wait_dialog Exit"
keys alt+n
after_dialog
check "No to E&xit keeps the program running" "program_running"
same_picture after-exit-no "2{Esc}"

menu_command 1 5
check "E&xit asks again" "wait_dialog Exit"
keys Return
check "Yes ends the program at once" "wait_program_end 10"
check "with exit code 0" "[ '${PROGRAM_EXIT:-x}' = 0 ]"

# The title-bar close answered Yes, in the middle of a menu (the rectangular one, which
# leaves the inputs as they are: nothing to save).
start_program "$WORK/run2"
keys 2
keys alt+F4
check "the question comes in any menu" "wait_dialog Exit"
keys alt+y
check "Yes to the title-bar close ends the program" "wait_program_end 10"
check "with exit code 0" "[ '${PROGRAM_EXIT:-x}' = 0 ]"
finish
