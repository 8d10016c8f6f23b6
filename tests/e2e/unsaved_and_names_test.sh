#!/bin/bash
# Nothing the user typed is lost and every file name means one file, headless: the save
# question before the inputs are dropped (Esc in the main menu, New, Open, the close
# question), its Esc cancelling; Save and Open naming the file really written or read; names
# in other letter cases or outside code page 866 opened and saved as the real file; Ё typed
# into a name; empty names refused; a failed Open keeping the inputs; ';' in a name shown
# whole in every language.
set -u
RASKROY=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
check() { if ! eval "$2"; then echo "FAIL: $1"; fail=1; else echo "ok: $1"; fi; }

# The part length (line 6) of an input-data file; "none" when there is no such file.
length_of() { [ -f "$1" ] && sed -n 6p "$1" | awk '{print $1}' || echo none; }
# The files of a directory, one line, sorted (the run's screenshots left out).
files_of() { (cd "$1" && ls -A | grep -v '\.png$' | LC_ALL=C sort | tr '\n' ' '); }
# Pixels that differ between two PNG files in the text rows at the bottom (1024x768).
text_rows_differ() {
  convert "$1" -crop 1024x104+0+664 +repage "$work/c1.png" &&
    convert "$2" -crop 1024x104+0+664 +repage "$work/c2.png" &&
    compare -metric AE "$work/c1.png" "$work/c2.png" null: 2>&1 | cut -d' ' -f1
}

# An input-data file written by the program itself with part length $2.
fixture() {
  local d=$work/fixture-$2
  if [ ! -f "$d/f.SRZ" ]; then
    mkdir -p "$d"
    (cd "$d" && "$RASKROY" --headless --keys "21{Backspace}{Backspace}{Backspace}$2{Enter}{Esc}{Menu 103}f{Enter}")
  fi
  cp "$d/f.SRZ" "$1"
}

# run NAME KEYS: the program in a fresh directory $work/NAME (made by the caller or here),
# its exit code in CODE; "after.png" there means the program still ran after the keys.
run() {
  mkdir -p "$work/$1"
  (cd "$work/$1" && "$RASKROY" --headless --keys "$2" --screenshot end.png >/dev/null 2>&1)
  CODE=$?
}
ran_on() { [ -f "$work/$1/after.png" ]; }

edit="21{Backspace}{Backspace}{Backspace}555{Enter}{Esc}"  # part length 555, main menu
fixture "$work/edited.SRZ" 555  # the file of the edited inputs, byte for byte

# --- the save question -------------------------------------------------------------------
# name|keys|expected files|expected part length in "out.SRZ" or "kept.SRZ"|still running?
while IFS='|' read -r name keys files length running; do
  [ -z "$name" ] && continue
  run "$name" "$keys"
  check "$name: exit code 0" "[ $CODE -eq 0 ]"
  check "$name: files are '$files'" "[ \"\$(files_of $work/$name)\" = '$files' ]"
  for f in out.SRZ kept.SRZ; do
    [ -f "$work/$name/$f" ] || continue
    fixture "$work/expected.SRZ" "${length%.000}"
    check "$name: $f is byte for byte the file of length $length" \
      "cmp -s $work/expected.SRZ $work/$name/$f"
  done
  if [ "$running" = yes ]; then check "$name: the program still runs" "ran_on $name"
  else check "$name: the program has ended" "! ran_on $name"; fi
done <<EOF
unchanged-esc-quits|{Esc}{Shot after.png}|||no
changed-esc-asks-esc-stays|$edit{Esc}{Esc}{Shot after.png}|||yes
changed-esc-asks-other-key-stays|$edit{Esc}q{Shot after.png}|||yes
changed-esc-no-quits|$edit{Esc}n{Shot after.png}|||no
changed-esc-yes-saves-then-quits|$edit{Esc}ykept{Enter}{Enter}{Shot after.png}|kept.SRZ |555.000|no
changed-esc-yes-empty-name-stays|$edit{Esc}y{Enter}{Shot after.png}|||yes
script-end-ends-as-a-confirmed-close|$edit|||no
new-esc-keeps-the-inputs|$edit{Menu 101}{Esc}{Menu 103}out{Enter}{Shot after.png}|out.SRZ |555.000|yes
new-no-resets|$edit{Menu 101}n{Menu 103}out{Enter}{Shot after.png}|out.SRZ |400.000|yes
new-unchanged-asks-nothing|{Menu 101}$edit{Menu 103}out{Enter}{Shot after.png}|out.SRZ |555.000|yes
open-esc-keeps-the-inputs|$edit{Menu 102}{Esc}{Menu 103}out{Enter}{Shot after.png}|out.SRZ |555.000|yes
close-esc-keeps-running|$edit{Menu 104}{Esc}{Menu 103}out{Enter}{Shot after.png}|out.SRZ |555.000|yes
close-yes-saves-then-asks-to-close|$edit{Menu 104}ykept{Enter}y{Shot after.png}|kept.SRZ |555.000|no
close-no-asks-to-close|$edit{Menu 104}ny{Shot after.png}|||no
EOF

# --- the file written or read is the one named -------------------------------------------
# Save with another extension or letter case asks about plan.SRZ, which it would replace:
# No goes back to the dialog, Esc there leaves plan.SRZ byte for byte as it was.
for typed in plan.txt plan.srz plan PLAN.SRZ; do
  d=save-as-$typed
  mkdir -p "$work/$d"
  fixture "$work/$d/plan.SRZ" 321
  cp "$work/$d/plan.SRZ" "$work/plan.orig"
  if [ "$typed" = PLAN.SRZ ]; then  # another name: a new file, nothing to ask
    run "$d" "$edit{Menu 103}$typed{Enter}{Shot after.png}"
    check "$d: a new PLAN.SRZ is written" "cmp -s $work/edited.SRZ $work/$d/PLAN.SRZ"
  else
    run "$d" "$edit{Menu 103}$typed{Enter}n{Esc}{Shot after.png}"
    check "$d: plan.SRZ is left byte for byte" "cmp -s $work/plan.orig $work/$d/plan.SRZ"
    check "$d: no other file is written" "[ \"\$(files_of $work/$d)\" = 'plan.SRZ ' ]"
    run "$d" "$edit{Menu 103}$typed{Enter}y{Shot after.png}"
    check "$d: Yes replaces plan.SRZ" "cmp -s $work/edited.SRZ $work/$d/plan.SRZ"
  fi
  check "$d: then the program goes on" "ran_on $d"
done
# Save "x.srz" when only x.srz exists: that file is asked about and replaced, no x.SRZ appears.
mkdir -p "$work/save-lower"
fixture "$work/save-lower/x.srz" 321
run save-lower "$edit{Menu 103}x{Enter}y{Shot after.png}"
check "save-lower: x.srz is replaced" "cmp -s $work/edited.SRZ $work/save-lower/x.srz"
check "save-lower: no x.SRZ beside it" "[ \"\$(files_of $work/save-lower)\" = 'x.srz ' ]"

# Open reads the file chosen, whatever its extension.
mkdir -p "$work/open-chosen"
fixture "$work/open-chosen/pick.txt" 333
fixture "$work/open-chosen/pick.SRZ" 444
fixture "$work/open-chosen/only.bak" 222
run open-chosen "{Menu 102}pick.txt{Enter}{Menu 103}a{Enter}{Menu 102}only.bak{Enter}{Menu 103}b{Enter}"
check "open-chosen: pick.txt is read, not pick.SRZ" "[ \"\$(length_of $work/open-chosen/a.SRZ)\" = 333.000 ]"
check "open-chosen: only.bak is read" "[ \"\$(length_of $work/open-chosen/b.SRZ)\" = 222.000 ]"

# The file menu: a file opened through the browser is the file saved again ("Alpha.srz" is
# listed as ALPHA); the question names it and no ALPHA.SRZ appears beside it.
mkdir -p "$work/browser-case"
fixture "$work/browser-case/Alpha.srz" 321
run browser-case "12{Enter}{Esc}${edit}11{Enter}y{Enter}{Shot after.png}"
check "browser-case: Alpha.srz holds the new length" "cmp -s $work/edited.SRZ $work/browser-case/Alpha.srz"
check "browser-case: no other file" "[ \"\$(files_of $work/browser-case)\" = 'Alpha.srz ' ]"

# Names outside code page 866 (listed approximately as "??" and "SCH?NE"): each opens and is
# saved under its own name.
mkdir -p "$work/browser-names"
fixture "$work/browser-names/日本.SRZ" 222
fixture "$work/browser-names/Schöne.SRZ" 111
run browser-names "12{Right}{Enter}{Esc}{Menu 103}a{Enter}12{Enter}{Esc}${edit}11{Enter}y{Enter}{Shot after.png}"
check "browser-names: Schöne.SRZ is read" "[ \"\$(length_of $work/browser-names/a.SRZ)\" = 111.000 ]"
check "browser-names: 日本.SRZ is read and saved again" \
  "cmp -s $work/edited.SRZ $work/browser-names/日本.SRZ"
check "browser-names: Schöne.SRZ is left byte for byte" \
  "cmp -s $work/fixture-111/f.SRZ '$work/browser-names/Schöne.SRZ'"
check "browser-names: no approximated name is written" \
  "[ \"\$(files_of $work/browser-names)\" = 'Schöne.SRZ a.SRZ 日本.SRZ ' ]"

# --- typed letters and empty names ---------------------------------------------------------
# Ё and ё are their own letters; і, which code page 866 lacks, types nothing.
run typed-letters "11Ёлка{Enter}{Enter}1{Backspace}{Backspace}{Backspace}{Backspace}ёжі{Enter}{Enter}{Shot after.png}"
check "typed-letters: the files are Ёлка.SRZ and ёж.SRZ" \
  "[ \"\$(files_of $work/typed-letters)\" = 'Ёлка.SRZ ёж.SRZ ' ]"

# An empty name is refused with a message (a key reads it) and writes nothing: "Другой файл"
# saving under an empty name, an export into "sub/", Save as ".SRZ".
while IFS='|' read -r name keys; do
  [ -z "$name" ] && continue
  mkdir -p "$work/$name/sub"
  run "$name" "$keys"
  check "$name: nothing is written" "[ -z \"\$(ls -A $work/$name/sub)\" ] && [ \"\$(files_of $work/$name)\" = 'sub ' ]"
  check "$name: the message is shown" "[ \"\$(text_rows_differ $work/$name/before.png $work/$name/message.png)\" -gt 100 ]"
  check "$name: the program goes on" "ran_on $name"
done <<EOF
empty-another-file|14Y{Shot before.png}{Enter}{Shot message.png}x{Shot after.png}
empty-export-name|154{Shot before.png}sub/{Enter}{Shot message.png}x{Shot after.png}
empty-save-name|{Shot before.png}{Menu 103}.SRZ{Enter}{Shot message.png}x{Shot after.png}
EOF

# --- a failed Open keeps the inputs --------------------------------------------------------
mkdir -p "$work/open-fails"
fixture "$work/open-fails/BAD.SRZ" 777
sed -i '6s/.*/ abc Длина/' "$work/open-fails/BAD.SRZ"
run open-fails "$edit{Menu 102}nBAD{Enter}x{Menu 103}out{Enter}{Shot after.png}"
check "open-fails: the edited length is kept" "cmp -s $work/edited.SRZ $work/open-fails/out.SRZ"

# --- ';' in a file name --------------------------------------------------------------------
# The overwrite question names "a;b.DXF" whole in Russian and in English alike.
for lang in ru en; do
  mkdir -p "$work/semi-$lang"
  echo old >"$work/semi-$lang/a;b.DXF"
  keys="154a;b{Enter}{Shot q.png}n{Esc}{Esc}"
  [ $lang = en ] && keys="{Ctrl-K}$keys"
  run "semi-$lang" "$keys"
done
check "semicolon: the question is the same in both languages" \
  "[ \"\$(text_rows_differ $work/semi-ru/q.png $work/semi-en/q.png)\" -eq 0 ]"
check "semicolon: the file is kept" "[ \"\$(cat '$work/semi-ru/a;b.DXF')\" = old ]"
exit $fail
