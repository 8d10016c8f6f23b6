#!/bin/bash
# "Руководство пользователя" opens docs/TT.HTM beside the program in the user's browser
# through the desktop's default application for HTML (here a recording stand-in), with the
# path as a file URI and no shell in between; the program goes on at once and repaints. With
# the manual missing it shows the "  Не найден файл " page, as the headless run does. Where no
# program is set to open HTML files, the message line and stderr say where the manual is.
source "$(dirname "$0")/window_common.sh" "$@"

# The program installed in a folder of its own, with its manual.
PROG=$WORK/the\ program  # a blank in the path must survive the launch
mkdir -p "$PROG/docs"
cp "$RASKROY" "$PROG/raskroy"
printf '<html><body>manual</body></html>\n' >"$PROG/docs/TT.HTM"
RASKROY=$PROG/raskroy

# A browser that records what it was asked to open, as the default for HTML files.
mkdir -p "$WORK/xdg-data/applications" "$WORK/xdg-config"
cat >"$WORK/record-uri" <<EOF
#!/bin/sh
printf '%s\n' "\$@" >>"$WORK/opened"
EOF
chmod +x "$WORK/record-uri"
cat >"$WORK/xdg-data/applications/recording-browser.desktop" <<EOF
[Desktop Entry]
Type=Application
Name=Recording browser
Exec="$WORK/record-uri" %u
MimeType=text/html;
EOF
printf '[Default Applications]\ntext/html=recording-browser.desktop\n' >"$WORK/xdg-config/mimeapps.list"
export XDG_DATA_HOME=$WORK/xdg-data XDG_CONFIG_HOME=$WORK/xdg-config
export XDG_DATA_DIRS=${XDG_DATA_DIRS:-/usr/local/share:/usr/share}

start_display 1280x1024
start_program "$WORK/run"
menu_command 2 5
check "the manual is opened in the browser" "wait_for 10 test -s '$WORK/opened'"
# GIO hands a local file to the application as its path or as its URI; either way one
# argument, blank included.
uri="file://$(printf '%s' "$PROG" | sed 's/ /%20/g')/docs/TT.HTM"
check "as docs/TT.HTM beside the program, in one argument" \
  "grep -qxF -e '$uri' -e '$PROG/docs/TT.HTM' '$WORK/opened' && [ \$(wc -l <'$WORK/opened') -eq 1 ]"
check "the program goes on" "program_running"
same_picture after-manual "{Menu 304}" "$WORK/h1"

rm "$PROG/docs/TT.HTM"
: >"$WORK/opened"
menu_command 2 5
same_picture manual-missing "{Menu 304}" "$WORK/h2"
check "nothing is opened" "[ ! -s '$WORK/opened' ]"
keys x
same_picture after-missing-page "{Menu 304}x" "$WORK/h3"

# No program for HTML files: a desktop with no applications at all.
kill "$PROGRAM_PID"
wait "$PROGRAM_PID" 2>/dev/null
wait_for 10 sh -c "! xdotool search --onlyvisible --name '^САПР'"
printf '<html><body>manual</body></html>\n' >"$PROG/docs/TT.HTM"
mkdir -p "$WORK/no-applications"
PROGRAM_ENV="XDG_DATA_HOME=$WORK/no-applications XDG_CONFIG_HOME=$WORK/no-applications"
PROGRAM_ENV+=" XDG_DATA_DIRS=$WORK/no-applications XDG_CONFIG_DIRS=$WORK/no-applications"
start_program "$WORK/run2"
wait_stable "$WORK/menu.png"
menu_command 2 5
wait_stable "$WORK/no-browser.png"
read -r w h x y < <(client_geometry)
rows="${w}x$((h / 8))+0+$((h - h / 8))"  # the menu rows' lower part
graphics="${w}x$((h * 2 / 3))+0+0"
headless_shot "$WORK/h4" "{Menu 304}" "$WORK/no-browser.headless.png"
check "nothing is opened" "[ ! -s '$WORK/opened' ]"
check "stderr names the manual" "grep -qF 'TT.HTM' '$PROGRAM_DIR/stderr'"
check "the picture is repainted" \
  "[ \"\$(compare -metric AE -extract $graphics '$WORK/no-browser.png' '$WORK/no-browser.headless.png' null: 2>&1)\" = 0 ]"
check "a message takes the place of the menu rows" \
  "[ \"\$(compare -metric AE -extract $rows '$WORK/no-browser.png' '$WORK/menu.png' null: 2>&1)\" -gt 100 ]"
check "the program goes on" "program_running"
finish
