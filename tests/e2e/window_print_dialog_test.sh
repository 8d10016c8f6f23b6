#!/bin/bash
# "Файл > Печать…" of the window: GTK's print dialog, driven under Xvfb to GTK's "Print to
# File" printer (the printer and file as a user left them last time, in the program's saved
# print settings), then the program's own scale-and-sheets dialog on the menu line. The PDF
# file's pages are the sheets of the program's own PDF-folder print of the same keys, page
# for page; the dialog cancelled prints nothing; the file menu's print afterwards goes to the
# default printer again (here the PDF folder); the dialog's Preview shows the same pages in
# the desktop's PDF viewer (a recording stand-in).
source "$(dirname "$0")/window_common.sh" "$@"
for tool in pdfinfo pdftoppm; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed (scripts/setup.sh)"; exit 1; }
done

config=$WORK/config
mkdir -p "$config/raskroy"
cat >"$config/raskroy/print-settings.ini" <<INI
[Print Settings]
printer=Print to File
output-uri=file://$WORK/printed.pdf
output-file-format=pdf

[Page Setup]
PPDName=A4
DisplayName=A4
Width=210
Height=297
MarginTop=0
MarginBottom=0
MarginLeft=0
MarginRight=0
Orientation=portrait
INI

# A PDF viewer that records what it was asked to show, as the default for PDF files.
mkdir -p "$WORK/xdg-data/applications"
cat >"$WORK/record-uri" <<EOF
#!/bin/sh
printf '%s\n' "\$@" >>"$WORK/shown"
EOF
chmod +x "$WORK/record-uri"
cat >"$WORK/xdg-data/applications/recording-viewer.desktop" <<EOF
[Desktop Entry]
Type=Application
Name=Recording viewer
Exec="$WORK/record-uri" %f
MimeType=application/pdf;
EOF
printf '[Default Applications]\napplication/pdf=recording-viewer.desktop\n' >"$config/mimeapps.list"
export XDG_DATA_DIRS=${XDG_DATA_DIRS:-/usr/local/share:/usr/share}

start_display
PROGRAM_ENV="XDG_DATA_HOME=$WORK/xdg-data XDG_CONFIG_HOME=$config RASKROY_PRINT_TO_DIR=$WORK/folder GTK_USE_PORTAL=0"
start_program "$WORK/prog"

menu_command 1 4
check "Печать… shows GTK's print dialog" "wait_dialog 'Печать' 20"
keys Escape
check "Cancel closes it" "wait_dialog_gone 'Печать'"
after_dialog
check "and nothing is printed" "[ ! -e '$WORK/printed.pdf' ] && [ ! -e '$WORK/folder' ]"

menu_command 1 4
wait_dialog 'Печать' 20
sleep 1  # the printers are listed as their backends answer
keys Return
check "Print closes the dialog" "wait_dialog_gone 'Печать'"
after_dialog
# The program's own dialog: scale 1.5 (2 x 2 sheets), print, the two pen questions.
keys_paced 3
type_text 1.5
keys_paced Return 9 Return Return
check "the PDF file is written" "wait_for 20 pdfinfo '$WORK/printed.pdf'"
check "nothing went to the default printer" "[ ! -e '$WORK/folder' ]"
# Back in the main menu: the picture and the menu rows as at the start.
same_picture "after the print" ''

# The same print, headless, to the PDF folder.
read -r w h x y < <(client_geometry)
mkdir -p "$WORK/headless"
(cd "$WORK/headless" && RASKROY_PRINT_TO_DIR="$WORK/reference" "$RASKROY" --headless \
  --size "${w}x${h}" --keys '15131.5{Enter}9{Enter}{Enter}{Esc}' >/dev/null)
sheets=$(ls "$WORK/reference" | wc -l)
check "the folder print has 4 sheets" "[ $sheets -eq 4 ]"
pages=$(pdfinfo "$WORK/printed.pdf" | sed -n 's/^Pages: *//p')
check "the file has a page for every sheet" "[ '$pages' = '$sheets' ]"
check "A4 pages" "pdfinfo '$WORK/printed.pdf' | grep -q 'Page size:.*(A4)'"
same_pages() {  # file.pdf folder: every page of the file as the folder's files, rendered
  local file=$1 folder=$2 n=1 f
  for f in "$folder"/PrnDoc-*.pdf; do
    pdftoppm -r 100 -gray -f $n -l $n -singlefile "$file" "$WORK/page" || return 1
    pdftoppm -r 100 -gray -singlefile "$f" "$WORK/sheet" || return 1
    cmp -s "$WORK/page.pgm" "$WORK/sheet.pgm" || { echo "  page $n differs from $f"; return 1; }
    n=$((n + 1))
  done
}
check "each page is the folder print's sheet" "same_pages '$WORK/printed.pdf' '$WORK/reference'"
cp "$WORK/printed.pdf" "$WORK/printed.first.pdf"

# The file menu's print (1, 5, 1, 9) goes to the default printer again.
keys_paced 1 5 1 9 Return Return
check "the file menu prints to the default printer" "wait_for 20 test -e '$WORK/folder/PrnDoc-004.pdf'"
check "the PDF file of the dialog is left as it was" "cmp -s '$WORK/printed.pdf' '$WORK/printed.first.pdf'"

# Preview: the same print into a file of its own, shown in the viewer.
menu_command 1 4
wait_dialog 'Печать' 20
sleep 1
keys alt+v
check "Preview closes the dialog" "wait_dialog_gone 'Печать'"
after_dialog
keys_paced 9 Return Return
check "the preview is shown in the PDF viewer" "wait_for 20 test -s '$WORK/shown'"
preview=$(head -1 "$WORK/shown" 2>/dev/null | sed 's|^file://||')
check "the preview has the pages of the print" "[ -n '$preview' ] && same_pages '$preview' '$WORK/reference'"
check "the PDF file of the dialog is still as it was" "cmp -s '$WORK/printed.pdf' '$WORK/printed.first.pdf'"
rm -f "$preview"
check "the program still runs" "program_running"
finish
