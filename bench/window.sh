#!/bin/bash
# The window's speed under a private Xvfb (1920x1200, openbox), one line per measure with its
# reference and ratio:
#   redraw       the 100 x 100 round layout redrawn (key B) in the window, key to finished
#                picture, against the same redraw headless (difference of two headless runs)
#   key-frame    a key (B) on the default picture to its finished frame on the screen
#   key-move     the same for an arrow key, which moves the picture: what changes is shown
#   idle-cpu     CPU used while the window waits for a key, % of one core over 5 s
#   start        program start to its first finished frame, against a trivial GTK window's
#                start to its first frame (the program's splash wait is included)
# Usage: bench/window.sh [path-to-raskroy]   (default: build/raskroy). Times are medians.
# KEEP=1 keeps the work folder with the window's trace.
set -u
here="$(cd "$(dirname "$0")" && pwd)"
RASKROY=$(realpath "${1:-$here/../build/raskroy}")
export LC_ALL=C.UTF-8 GSETTINGS_BACKEND=memory
for tool in Xvfb openbox xdotool python3 cc pkg-config; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed (scripts/setup.sh)"; exit 1; }
done
WORK=$(mktemp -d "${TMPDIR:-/tmp}/window_bench.XXXXXX")
STARTED=()
cleanup() {
  local pid
  for pid in "${STARTED[@]}"; do kill "$pid" 2>/dev/null; done
  for pid in "${STARTED[@]}"; do wait "$pid" 2>/dev/null; done
  [ -n "${KEEP:-}" ] || rm -rf "$WORK"
}
trap cleanup EXIT
now_ms() { python3 -c 'import time; print("%.3f" % (time.monotonic() * 1000))'; }
median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", (b > 0) ? a / b : 0}'; }

cc -O2 -o "$WORK/trivial" "$here/trivial_window.c" $(pkg-config --cflags --libs gtk+-3.0) ||
  exit 1
Xvfb -displayfd 3 -screen 0 1920x1200x24 -nolisten tcp -noreset 3>"$WORK/display" 2>/dev/null &
STARTED+=($!)
for ((i = 0; i < 200; ++i)); do [ -s "$WORK/display" ] && break; sleep 0.05; done
export DISPLAY=":$(head -1 "$WORK/display")"
openbox --sm-disable >/dev/null 2>&1 &
STARTED+=($!)
for ((i = 0; i < 200; ++i)); do xdotool get_desktop >/dev/null 2>&1 && break; sleep 0.05; done

TRACE="$WORK/trace"
PID=
# Starts "$@" in the work folder with the environment of every run, in the background (PID);
# the file $WORK/start receives the monotonic time in milliseconds at which it is executed.
launch() {
  rm -f "$WORK/start"
  (cd "$WORK" && exec env RASKROY_WINDOW_TRACE="$TRACE" python3 -c 'import os, sys, time
open(sys.argv[1], "w").write("%.3f\n" % (time.monotonic() * 1000))
os.execvp(sys.argv[2], sys.argv[2:])' "$WORK/start" "$@") &
  PID=$!
  STARTED+=($PID)
}
start_program() {
  : >"$TRACE"
  launch "$RASKROY" >/dev/null 2>&1
}
stop_program() { kill "$PID" 2>/dev/null; wait "$PID" 2>/dev/null; }
# Waits until the trace has a line matching $1 after line $2; prints its time.
wait_line() {
  local pattern=$1 from=$2 i line
  for ((i = 0; i < 600; ++i)); do
    line=$(tail -n +$((from + 1)) "$TRACE" | grep -a -m1 "$pattern")
    [ -n "$line" ] && { echo "${line##* }"; return 0; }
    sleep 0.01
  done
  return 1
}
lines() { wc -l <"$TRACE"; }
# Types the key and prints the time from its arrival to the next finished picture's frame
# (or, with "wait", to the framework's wait for the next key).
time_key() {
  local key=$1 until=${2:-frame} from t0 t1 w
  from=$(lines)
  xdotool key "$key"
  t0=$(wait_line '^key ' "$from") || return 1
  w=$(wait_line '^wait ' "$from") || return 1
  if [ "$until" = wait ]; then t1=$w; else t1=$(wait_line '^frame ' "$(grep -an "^wait $w" "$TRACE" | cut -d: -f1)") || return 1; fi
  awk -v a="$t0" -v b="$t1" 'BEGIN {printf "%.3f\n", b - a}'
}
settle() { sleep 0.5; }
find_window() {
  for ((i = 0; i < 400; ++i)); do
    WINDOW=$(xdotool search --onlyvisible --name '^САПР' 2>/dev/null | head -1)
    [ -n "$WINDOW" ] && return 0
    sleep 0.02
  done
  return 1
}

# Start: the program to its first finished frame, the trivial window to its first frame, both
# started alike and in turn, after one start of each that is not counted (warm caches).
program_start() {
  local w f
  start_program
  w=$(wait_line '^wait ' 0) && f=$(wait_line '^frame ' "$(grep -an "^wait $w" "$TRACE" | cut -d: -f1)")
  stop_program
  [ -n "${f:-}" ] && awk -v a="$(cat "$WORK/start")" -v b="$f" 'BEGIN {print b - a}'
}
trivial_start() {
  launch "$WORK/trivial" >"$WORK/trivial.out" 2>/dev/null
  wait "$PID"
  awk -v a="$(cat "$WORK/start")" '{print $2 - a}' "$WORK/trivial.out"
}
program_start >/dev/null
trivial_start >/dev/null
starts=() trivial=()
for run in 1 2 3 4 5 6 7; do
  starts+=($(program_start))
  trivial+=($(trivial_start))
done
start_ms=$(printf '%s\n' "${starts[@]}" | median)
trivial_ms=$(printf '%s\n' "${trivial[@]}" | median)

# The default picture: key to frame, and the idle CPU.
start_program >/dev/null
find_window || { echo "no window"; exit 1; }
timeout 5 xdotool windowactivate --sync "$WINDOW" >/dev/null 2>&1
wait_line '^wait ' 0 >/dev/null
settle
keys=()
for run in 1 2 3 4 5 6 7; do keys+=($(time_key b)); settle; done
key_ms=$(printf '%s\n' "${keys[@]}" | median)
# Arrow keys move the picture to and fro: every drawn part of the screen changes.
moves=()
for run in 1 2 3 4 5 6; do moves+=($(time_key "$( ((run % 2)) && echo Left || echo Right)")); settle; done
move_ms=$(printf '%s\n' "${moves[@]}" | median)
cpu0=$(awk '{print $14 + $15}' "/proc/$PID/stat")
sleep 5
cpu1=$(awk '{print $14 + $15}' "/proc/$PID/stat")
idle=$(awk -v a="$cpu0" -v b="$cpu1" -v hz="$(getconf CLK_TCK)" 'BEGIN {printf "%.2f", (b - a) / hz / 5 * 100}')

# The 100 x 100 round layout, redrawn by B, in the window.
for k in 3 4 1 0 0 Return 5 1 0 0 Return; do xdotool key "$k"; sleep 0.05; done
sleep 3
redraws=()
for run in 1 2 3 4 5; do redraws+=($(time_key b wait)); settle; done
window_ms=$(printf '%s\n' "${redraws[@]}" | median)
read -r CW CH _ < <(grep -a '^client ' "$TRACE" | tail -1 | cut -d' ' -f2-)
stop_program

# The same redraws headless at the client size: five more B cost this much more.
headless_run() {
  local t0 t1
  t0=$(now_ms)
  (cd "$WORK" && "$RASKROY" --headless --size "${CW}x${CH}" --keys "$1" >/dev/null 2>&1)
  t1=$(now_ms)
  awk -v a="$t0" -v b="$t1" 'BEGIN {print b - a}'
}
base='34100{Enter}5100{Enter}'
heads=()
for run in 1 2 3; do
  a=$(headless_run "$base")
  b=$(headless_run "${base}BBBBBBBBBB")
  heads+=($(awk -v a="$a" -v b="$b" 'BEGIN {print (b - a) / 10}'))
done
headless_ms=$(printf '%s\n' "${heads[@]}" | median)

printf 'redraw     100x100 in the window %8.1f ms  headless %8.1f ms  ratio %s  (goal <= 1.2)\n' \
  "$window_ms" "$headless_ms" "$(ratio "$window_ms" "$headless_ms")"
printf 'key-frame  default picture       %8.1f ms  (goal <= 8 ms)\n' "$key_ms"
printf 'key-move   default picture moved %8.1f ms  (an arrow key: the picture changes)\n' "$move_ms"
printf 'idle-cpu   waiting for a key     %8s %%   (goal <= 0.5 %%)\n' "$idle"
printf 'start      to the first frame    %8.1f ms  trivial GTK window %8.1f ms  ratio %s  difference %.1f ms  (goal <= splash 90 ms + 30 ms)\n' \
  "$start_ms" "$trivial_ms" "$(ratio "$start_ms" "$trivial_ms")" "$(awk -v a="$start_ms" -v b="$trivial_ms" 'BEGIN {print a - b}')"
