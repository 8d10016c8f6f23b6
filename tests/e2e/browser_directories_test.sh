#!/bin/bash
# The file menu's browser as an ordinary user (nobody), who may not write every directory:
# the parent ".." and directories the user cannot write are listed and entered; a directory
# that cannot be entered, or entered but not read, says so on the message line.
set -u
RASKROY=$(realpath "$1")
command -v setpriv >/dev/null || { echo "FAIL: setpriv is not installed"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
check() { if ! eval "$2"; then echo "FAIL: $1"; fail=1; else echo "ok: $1"; fi; }
length_of() { [ -f "$1" ] && sed -n 6p "$1" | awk '{print $1}' || echo none; }
# Pixels that differ between two screenshots in the text rows at the bottom (1024x768).
text_rows_differ() {
  convert "$1" -crop 1024x104+0+664 +repage "$work/c1.png" &&
    convert "$2" -crop 1024x104+0+664 +repage "$work/c2.png" &&
    compare -metric AE "$work/c1.png" "$work/c2.png" null: 2>&1 | cut -d' ' -f1
}

# top/ (not writable by nobody) holds UP.SRZ, ro/ (readable, not writable) with R.SRZ,
# locked/ (no access), noread/ (enter only) and start/, where the program starts.
chmod 755 "$work"
top=$work/top
mkdir -p "$top/ro" "$top/locked" "$top/noread" "$top/start"
(cd "$top" && "$RASKROY" --headless --keys '21777{Enter}{Esc}{Menu 103}UP{Enter}')
(cd "$top/ro" && "$RASKROY" --headless --keys '21888{Enter}{Esc}{Menu 103}R{Enter}')
chmod 555 "$top" "$top/ro"
chmod 000 "$top/locked"
chmod 311 "$top/noread"
chown nobody "$top/start"

as_nobody() {
  (cd "$top/start" && setpriv --reuid=nobody --regid=nogroup --clear-groups \
    "$RASKROY" --headless --keys "$1" --screenshot end.png >/dev/null 2>&1)
}

# Tab, Enter on "..": top's directories ("..", LOCKED, NOREAD, RO, START); Tab, Enter: UP.
as_nobody "12{Tab}{Enter}{Tab}{Enter}{Esc}{Menu 103}$top/start/a{Enter}"
check "'..' of a directory the user cannot write leads up" \
  "[ \"\$(length_of $top/start/a.SRZ)\" = 777.000 ]"
# From top's directories: Down, Right to RO, Enter; Tab, Enter: R.
as_nobody "12{Tab}{Enter}{Down}{Right}{Enter}{Tab}{Enter}{Esc}{Menu 103}$top/start/b{Enter}"
check "a directory the user cannot write is listed and entered" \
  "[ \"\$(length_of $top/start/b.SRZ)\" = 888.000 ]"
# LOCKED (second entry) cannot be entered: the message line says so; a key goes back to the
# same list.
as_nobody "12{Tab}{Enter}{Shot $top/start/list.png}{Right}{Enter}{Shot $top/start/locked.png}x{Shot $top/start/again.png}"
check "a directory that cannot be entered says so" \
  "[ \"\$(text_rows_differ $top/start/list.png $top/start/locked.png)\" -gt 100 ]"
check "then the list is shown again" \
  "[ \"\$(text_rows_differ $top/start/list.png $top/start/again.png)\" -eq 0 ]"
# NOREAD (third entry) is entered but cannot be read: the message line says so first.
as_nobody "12{Tab}{Enter}{Down}{Enter}{Shot $top/start/noread.png}x{Shot $top/start/empty.png}"
check "a directory that cannot be read says so" \
  "[ \"\$(text_rows_differ $top/start/noread.png $top/start/empty.png)\" -gt 100 ]"
exit $fail
