#!/bin/bash
# A repaint while a line editor waits for a key (here a help screen from the window's menu
# bar, which repaints the whole window after it) shows the editor's prompt and line again,
# and the keys typed after it still go into the line. Headless at 800x600; screenshots are
# kept in editor_repaint/ of the build directory.
set -u
RASKROY=$(realpath "$1")
out=$PWD/editor_repaint
rm -rf "$out" && mkdir -p "$out"
fail=0
check() { if ! eval "$2"; then echo "FAIL: $1"; fail=1; else echo "ok: $1"; fi; }
run() { (cd "$out/$1" && "$RASKROY" --headless --size 800x600 --keys "$2" >/dev/null); }
differ() { compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1; }

# Each case: a name, the keys that open an editor and type into it, then what ends it and
# writes a file (empty for none). The help screens are the quick guide (305) and "about this
# program" (302), each closed with a key.
cases=(
  "number|21|12|{Enter}{Esc}11anum{Enter}{Enter}"
  "text|11|ab|c{Enter}{Enter}"
  "russian|11|{Ctrl-A}ab|c{Enter}{Enter}"
)
for helpscreen in 305 302; do
  for c in "${cases[@]}"; do
    IFS='|' read -r name open typed finish <<<"$c"
    d=$name-$helpscreen
    mkdir -p "$out/$d" "$out/$d-plain"
    run "$d" "$open$typed{Shot before.png}{Menu $helpscreen}{Esc}{Shot after.png}$finish"
    run "$d-plain" "$open$typed{Shot before.png}$finish"
    check "$d: the editor is shown again after the help screen" \
      "[ \"\$(differ $out/$d/before.png $out/$d/after.png)\" -eq 0 ]"
    files=$(cd "$out/$d-plain" && ls *.SRZ 2>/dev/null)
    check "$d: the typed line is written as without the help screen ($files)" \
      "[ -n \"$files\" ] && cmp -s '$out/$d/$files' '$out/$d-plain/$files'"
  done
done
exit $fail
