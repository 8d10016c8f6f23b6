#!/bin/bash
# The help screens and the manual as a user meets them. Headless, at 1024 x 768 and 800 x 500:
# the quick guide in each language (Ctrl-K, language 3 showing the Russian page), both about
# screens and pages 1 and 8 of the interface guide are distinct screens, and each command
# gives the picture back when it is left. The manual is installed with all its pictures and
# is opened as a file URI; a program without it shows the "not found" help page. In the real
# window under Xvfb, the menu bar's "Руководство пользователя" asks the desktop's browser to
# open the manual, and the not-found page looks as it does headless.
# The screens are kept in test-output/help_test/ to be looked at.
source "$(dirname "$0")/window_common.sh" "$@"

SHOTS="$PWD/test-output/$TEST_NAME"
mkdir -p "$SHOTS"

# shot NAME SIZE KEYS: the screen when the keys are used up.
shot() {
  (cd "$WORK" && "$RASKROY" --headless --size "$2" --keys "$3" --screenshot "$SHOTS/$1.png" \
    >"$WORK/$1.out" 2>&1)
}
differ() { [ "$(compare -metric AE "$SHOTS/$1.png" "$SHOTS/$2.png" null: 2>&1 | cut -d' ' -f1)" != 0 ]; }
same() { ! differ "$1" "$2"; }
# Lit pixels of a region (WxH+X+Y) of a screen.
lit() { convert "$1" -crop "$2" +repage -colorspace Gray -threshold 0 -format '%[fx:round(mean*w*h)]' info:; }

screens=(quick_ru quick_en quick_pl about_program about_system guide_1 guide_8)
for size in 1024x768 800x500; do
  s=${size/x/_}
  shot start_$s $size ''
  shot quick_ru_$s $size '{Menu 305}'
  shot quick_en_$s $size '{Ctrl-K}{Menu 305}'
  shot quick_pl_$s $size '{Ctrl-K}{Ctrl-K}{Menu 305}'
  shot quick_3_$s $size '{Ctrl-K}{Ctrl-K}{Ctrl-K}{Menu 305}'
  shot about_program_$s $size '{Menu 302}'
  shot about_system_$s $size '{Menu 303}'
  shot guide_1_$s $size '{Menu 301}'
  shot guide_8_$s $size '{Menu 301}       '
  check "$size: language 3 shows the Russian quick guide" "same quick_3_$s quick_ru_$s"
  for ((i = 0; i < ${#screens[@]}; ++i)); do
    check "$size: ${screens[i]} is drawn over the picture" "differ ${screens[i]}_$s start_$s"
    for ((j = i + 1; j < ${#screens[@]}; ++j)); do
      differ "${screens[i]}_$s" "${screens[j]}_$s" || bad "$size: ${screens[i]} looks like ${screens[j]}"
    done
  done

  # Leaving a screen repaints the picture and the menu.
  shot back_quick_$s $size '{Menu 305}x'
  shot back_program_$s $size '{Menu 302}{Right}'
  shot back_system_$s $size '{Menu 303}{Enter}'
  shot back_guide_esc_$s $size '{Menu 301}  {Esc}'
  shot back_guide_end_$s $size '{Menu 301}        '
  for back in quick program system guide_esc guide_end; do
    check "$size: the picture is back after $back" "same back_${back}_$s start_$s"
  done
done

# The manual is installed beside the program with every picture it shows.
DOCS="$(dirname "$RASKROY")/docs"
check "TT.HTM is installed in the program's docs folder" "[ -s '$DOCS/TT.HTM' ]"
check "TT.HTM declares its encoding" "grep -qi '<meta charset=\"utf-8\">' '$DOCS/TT.HTM'"
missing=$(grep -o 'src="[^"]*"' "$DOCS/TT.HTM" | cut -d'"' -f2 | while read -r f; do
  [ -s "$DOCS/$f" ] || echo "$f"; done)
check "every picture of the manual is installed (missing: ${missing:-none})" "[ -z '$missing' ]"

shot manual 1024x768 '{Menu 304}'
check "the manual is opened as its file URI" \
  "grep -qx 'open file://$DOCS/TT.HTM' '$WORK/manual.out'"

# A program without its docs folder: the not-found page, a help page with the path, and the
# picture back after a key.
mkdir -p "$WORK/bare"
cp "$RASKROY" "$WORK/bare/raskroy"
( RASKROY="$WORK/bare/raskroy"
  shot missing 1024x768 '{Menu 304}'
  shot missing_back 1024x768 '{Menu 304}x' )
check "without the manual no browser is asked" "! grep -q '^open ' '$WORK/missing.out'"
check "the not-found page is a help page: the picture below its line is cleared" \
  "[ \"\$(lit '$SHOTS/missing.png' 1016x580+4+76)\" = 0 ]"
check "the not-found page shows its line at the top of the page" \
  "[ \"\$(lit '$SHOTS/missing.png' 1016x40+4+30)\" -gt 100 ]"
check "the picture is back after a key" "same missing_back start_1024_768"

# The real window: a desktop whose browser only records what it was asked to open.
mkdir -p "$WORK/xdg-data/applications" "$WORK/xdg-config"
cat >"$WORK/browser" <<EOF
#!/bin/sh
printf '%s\n' "\$@" >>"$WORK/opened"
EOF
chmod +x "$WORK/browser"
cat >"$WORK/xdg-data/applications/raskroy-test-browser.desktop" <<EOF
[Desktop Entry]
Type=Application
Name=Test browser
Exec=$WORK/browser %u
MimeType=text/html;
NoDisplay=true
EOF
printf '[Default Applications]\ntext/html=raskroy-test-browser.desktop\n' \
  >"$WORK/xdg-config/mimeapps.list"
export XDG_DATA_HOME="$WORK/xdg-data" XDG_CONFIG_HOME="$WORK/xdg-config"

start_display 1024x768
start_program "$WORK/window"
menu_command 2 5
wait_for 10 test -s "$WORK/opened"
opened=$(head -1 "$WORK/opened" 2>/dev/null)
check "the menu bar's manual command opens TT.HTM in the browser (got: ${opened:-nothing})" \
  "[ '$opened' = 'file://$DOCS/TT.HTM' ] || [ '$opened' = '$DOCS/TT.HTM' ]"
check "the program goes on while the browser runs" "program_running"
keys Escape
wait_program_end 10 || bad "Esc in the main menu did not end the program"

RASKROY="$WORK/bare/raskroy"
start_program "$WORK/window-bare"
menu_command 2 5
same_picture missing-window '{Menu 304}' "$WORK/headless-bare"
check "without the manual the window's command asks no browser" "[ ! -s '$WORK/opened' ] || [ \$(wc -l <'$WORK/opened') -eq 1 ]"
finish
