#!/bin/bash
# Makes the pictures of the user's manual (docs/tt_*.png) with the program itself, headless.
# Usage: docs/make_pictures.sh [path-to-raskroy]   (default: build/raskroy beside docs/)
set -eu
DOCS=$(cd "$(dirname "$0")" && pwd)
RASKROY=$(realpath "${1:-$DOCS/../build/raskroy}")
[ -x "$RASKROY" ] || { echo "make_pictures: no program at $RASKROY" >&2; exit 1; }

# The runs write no files, but a stray one must not land in docs/.
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"
# The PDF-folder printer: the print dialog looks the same whatever printers this machine has.
export RASKROY_PRINT_TO_DIR="$WORK/prints"

# picture NAME KEYS: the screen after the keys, when the program waits for the next key.
picture() {
  "$RASKROY" --headless --size 1024x768 --keys "$2" --screenshot "$DOCS/$1.png"
  echo "$1.png"
}

picture tt_start ''
picture tt_rect_menu '2'
picture tt_thickness '27'
picture tt_edit '21'
picture tt_round '3'
picture tt_file_menu '1'
picture tt_output_menu '15'
# 0 answers "Printer not found" where no printer is set (elsewhere it shows the dialog
# again), before and after the scale is set to 2: four sheets.
picture tt_print '151032{Enter}0'
picture tt_two_windows '@'
picture tt_quick '{Menu 305}'
picture tt_guide '{Menu 301}'
picture tt_about '{Menu 302}'
# The sheet layout: the default rectangles (two blocks), the part sub-menu, a plain grid that
# fills the sheet, discs in staggered rows, in alternating rows and in a square grid.
picture tt_sheet '4'
picture tt_sheet_part '45'
picture tt_sheet_grid '452500{Enter}3250{Enter}40{Enter}50{Enter}{Esc}31'
picture tt_sheet_staggered '3{Esc}434'
picture tt_sheet_alternating '3{Esc}452100{Enter}330{Enter}40{Enter}50{Enter}{Esc}11000{Enter}21000{Enter}'
picture tt_sheet_square '3{Esc}452100{Enter}330{Enter}40{Enter}50{Enter}{Esc}11000{Enter}2300{Enter}'

# The production SVG of the round defaults as a reader shows it: written through the menus,
# rendered by rsvg-convert on white, its 0.25 mm strokes drawn 4 mm wide so that they show at
# the picture's size.
"$RASKROY" --headless --size 1024x768 --keys '3{Esc}1582round{Enter}{Enter}' --screenshot /dev/null
echo 'g { stroke-width: 4 }' >wide.css
rsvg-convert -w 700 -b white -s wide.css -o "$DOCS/tt_production.png" round.SVG
echo "tt_production.png"
