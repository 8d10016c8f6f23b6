#!/bin/bash
# Random key sequences from every menu's vocabulary (digits, hot-keys, arrows, clicks, the
# window menu, early keys) never crash or hang the program: each run ends with exit code 0,
# nothing on stderr, and a screenshot. The seeds are fixed, so a failure can be replayed with
# the script it prints.
set -u
RASKROY=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
script_for() {
  /usr/bin/python3 - "$1" <<'PY'
import random, sys
vocab = list("0123456789123456789123456789[]~BbEeGgRrVvZz!@$%,.<>/;+-xXkKdDpPlLaAmMcC ") + [
    "{Enter}", "{Esc}", "{Tab}", "{Backspace}", "{Delete}", "{Left}", "{Right}", "{Up}",
    "{Down}", "{PgUp}", "{PgDn}", "{Home}", "{End}", "{Ctrl-Left}", "{Ctrl-Right}",
    "{Ctrl-Up}", "{Ctrl-Down}", "{Shift-Up}", "{Shift-Down}", "{Ctrl-B}", "{Ctrl-D}",
    "{Ctrl-K}", "{Ctrl-N}", "{Ctrl-Q}", "{Ctrl-R}", "{Ctrl-V}", "{Ctrl-Z}", "{Ctrl-A}",
    "{Ctrl-P}", "{Click 500 300}", "{Click 30 700}", "{Click 620 680}", "{Click 960 700}",
    "{RClick 400 400}", "{MClick}", "{WheelUp}", "{WheelDown}", "{Move 200 200}", "{Early}",
    "{Menu 101}", "{Menu 302}", "{Menu 305}", "{Menu 301}"]
r = random.Random(int(sys.argv[1]))
# Many Esc and the exit answer at the end, so most runs leave through the menus themselves.
print("".join(r.choice(vocab) for _ in range(80)) + "{Esc}" * 12 + "0" + "{Esc}" * 6)
PY
}
for seed in $(seq 1 40); do
  dir="$work/run$seed"
  mkdir -p "$dir/print"
  keys=$(script_for "$seed")
  (cd "$dir" && RASKROY_PRINT_TO_DIR="$dir/print" timeout 120 "$RASKROY" --headless \
     --keys "$keys" --screenshot "$dir/end.png" >"$dir/out" 2>"$dir/err")
  code=$?
  if [ $code -ne 0 ] || [ -s "$dir/err" ] || [ ! -s "$dir/end.png" ]; then
    echo "FAIL: seed $seed: exit $code; stderr: $(head -c 300 "$dir/err")"
    echo "  keys: $keys"
    fail=1
  fi
done
[ $fail -eq 0 ] && echo "ok: 40 random key sequences ended cleanly"
exit $fail
