#!/bin/bash
# The window's close stops a huge export: 100000 x 100000 parts, Yes to the size question,
# then the title-bar close while the DXF is written. The close question comes, the partial
# file is gone, no DXF appears, and cancelling the question keeps the program running.
source "$(dirname "$0")/window_common.sh" "$@"

start_display 1280x1024
start_program "$WORK/run"
temp_files() { ls -A "$WORK/run" | grep '^\.huge'; }

# The counts; Esc stops the screen's picture of 10^10 parts and returns to the main menu.
keys 2 4
type_text 100000
keys Return 5
type_text 100000
keys Return Escape
# File, printer/export, DXF, the name; the size question, answered Yes.
keys 1 5 4
type_text huge
keys Return
sleep 1
keys y
check "the DXF is being written" "wait_for 20 temp_files"
keys alt+F4
# The counts are not saved: the close asks about saving them first.
check "the close asks its question" "wait_dialog Edited"
check "the stopped export left neither the file nor its temporary file" \
  "[ ! -e '$WORK/run/huge.DXF' ] && [ -z \"\$(temp_files)\" ]"
keys Escape
after_dialog
check "Esc cancels the close, the program runs on" "program_running"
keys Return Escape   # the stop message's key; Esc stops the picture of 10^10 parts again
check "still running after the message" "program_running"
check "no DXF appeared afterwards" "[ ! -e '$WORK/run/huge.DXF' ] && [ -z \"\$(temp_files)\" ]"
finish
