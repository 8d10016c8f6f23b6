#!/bin/bash
# The window menu's "Печать…" (command 105) of a headless run, which has no print dialog of
# its own: the default printer (here the PDF folder), the same sheets as the file menu's
# print, and afterwards the main menu as it was, taking its keys again.
set -u
RASKROY=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
fail=0
check() { if ! eval "$2"; then echo "FAIL: $1"; fail=1; else echo "ok: $1"; fi; }

RASKROY_PRINT_TO_DIR=$work/menu "$RASKROY" --headless \
  --keys '{Menu 105}3{Shot dialog.png}1.5{Enter}9{Enter}{Enter}{Shot after.png}' >/dev/null
RASKROY_PRINT_TO_DIR=$work/file "$RASKROY" --headless \
  --keys '15131.5{Enter}9{Enter}{Enter}' >/dev/null
"$RASKROY" --headless --screenshot start.png >/dev/null
check "four sheets" "[ \$(ls menu | wc -l) -eq 4 ]"
same=1
for f in file/*.pdf; do
  pdftoppm -r 50 -gray -singlefile "$f" a && pdftoppm -r 50 -gray -singlefile "menu/${f#file/}" b &&
    cmp -s a.pgm b.pgm || same=0
done
check "the sheets of the file menu's print" "[ $same -eq 1 ] && [ \$(ls file | wc -l) -eq 4 ]"
check "the print dialog was on the menu rows" "! cmp -s dialog.png start.png"
check "afterwards the main menu is back" "cmp -s after.png start.png"
exit $fail
