#!/bin/bash
# `raskroy FILE.SRZ` as a file manager starts it: the window opens with the file read, showing
# what the headless run of the same file shows; a missing file is refused before any window
# opens, with its name on stderr and exit code 1.
source "$(dirname "$0")/window_common.sh" "$@"

# A file with a part length of 555 instead of 400.
mkdir -p "$WORK/files"
(cd "$WORK/files" && "$RASKROY" --headless \
  --keys '21{Backspace}{Backspace}{Backspace}{Backspace}{Backspace}555{Enter}{Esc}{Menu 103}plan{Enter}' >/dev/null)

start_display 1280x1024
PROGRAM_ARGS="$WORK/files/plan.SRZ"
start_program "$WORK/run"
read -r w h x y < <(client_geometry)
"$RASKROY" --headless --size "${w}x${h}" --screenshot "$WORK/headless.png" "$WORK/files/plan.SRZ" >/dev/null
"$RASKROY" --headless --size "${w}x${h}" --screenshot "$WORK/default.png" >/dev/null
wait_stable "$WORK/window.png"
check "the window shows the file read" \
  "[ \"\$(compare -metric AE '$WORK/window.png' '$WORK/headless.png' null: 2>&1 | cut -d' ' -f1)\" = 0 ]"
check "which is not the default picture" "! cmp -s '$WORK/headless.png' '$WORK/default.png'"
kill "$PROGRAM_PID"
wait "$PROGRAM_PID" 2>/dev/null
wait_for 10 sh -c "! xdotool search --onlyvisible --name '^САПР' | grep -q ."

err=$(cd "$WORK/run" && "$RASKROY" "$WORK/files/nosuch.SRZ" 2>&1 >/dev/null)
code=$?
check "a missing file: exit code 1" "[ $code -eq 1 ]"
check "its name on stderr" "printf '%s' \"\$err\" | grep -qF 'nosuch.SRZ: No such file'"
check "and no window" "! xdotool search --onlyvisible --name '^САПР' | grep -q ."
finish
