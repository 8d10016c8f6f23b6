# Shared steps of the window tests (sourced): a private X server with openbox, the program in
# it, its client area as an image, the headless run of the same keys, pixel comparison.
# Usage from a test: source "$(dirname "$0")/window_common.sh" "$@"
set -u
RASKROY=$(realpath "$1")
SOURCE_DIR=$(realpath "${2:-.}")
TEST_NAME=$(basename "$0" .sh)
# xdotool finds the window by its Cyrillic title only in a UTF-8 locale; a fresh machine may
# run the tests in the POSIX one.
export LC_ALL=C.UTF-8

for tool in Xvfb openbox xdotool setxkbmap import convert compare; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed (scripts/setup.sh)"; exit 1; }
done

WORK=$(mktemp -d "${TMPDIR:-/tmp}/$TEST_NAME.XXXXXX")
FAILURES="$PWD/test-output/$TEST_NAME"   # cwd is the build directory
rm -rf "$FAILURES"
STARTED=()   # processes this test started, ended by id at exit
FAILED=0
PROGRAM_PID=
PROGRAM_DIR=
WINDOW=

cleanup() {
  local pid
  for pid in "${STARTED[@]}"; do kill "$pid" 2>/dev/null; done
  for pid in "${STARTED[@]}"; do wait "$pid" 2>/dev/null; done
  rm -rf "$WORK"
}
trap cleanup EXIT

ok() { echo "ok: $*"; }
bad() { echo "FAIL: $*"; FAILED=1; }
check() { if eval "$2"; then ok "$1"; else bad "$1"; fi; }
finish() { exit "$FAILED"; }

# Waits up to $1 seconds for the command in the remaining arguments to succeed.
wait_for() {
  local limit=$1 i
  shift
  for ((i = 0; i < limit * 20; ++i)); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.05
  done
  return 1
}

# A private X server of the given size on the first free display (Xvfb picks it), with
# openbox as window manager unless the second argument is "nowm".
start_display() {
  local size=${1:-1280x1024} wm=${2:-openbox}
  local fdfile="$WORK/display.$RANDOM"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$fdfile" 2>"$WORK/xvfb.log" &
  STARTED+=($!)
  wait_for 10 test -s "$fdfile" || { echo "FAIL: Xvfb did not start"; cat "$WORK/xvfb.log"; exit 1; }
  export DISPLAY=":$(head -1 "$fdfile")"
  export GSETTINGS_BACKEND=memory
  setxkbmap us 2>/dev/null
  if [ "$wm" = openbox ]; then
    openbox --sm-disable >"$WORK/openbox.log" 2>&1 &
    STARTED+=($!)
    wait_for 10 xdotool get_desktop ||  # answers once a window manager runs
      { echo "FAIL: openbox did not start"; exit 1; }
  fi
}

# Starts the program in the window, in directory $1 (created), and waits for its first
# picture. Sets PROGRAM_PID, WINDOW and CLIENT (WxH+X+Y of the client area in the window).
start_program() {
  local dir=$1
  mkdir -p "$dir"
  PROGRAM_DIR=$dir
  # PROGRAM_ENV holds extra VAR=value settings for the run (a user's locale, say).
  # PROGRAM_ARGS holds its command-line arguments (a drawing file, say).
  (cd "$dir" && exec env RASKROY_WINDOW_TRACE="$dir/trace" ${PROGRAM_ENV:-} "$RASKROY" ${PROGRAM_ARGS:-} \
     >"$dir/stdout" 2>"$dir/stderr") &
  PROGRAM_PID=$!
  STARTED+=($PROGRAM_PID)
  wait_for 20 xdotool search --onlyvisible --name '^САПР' || { echo "FAIL: no window"; exit 1; }
  WINDOW=$(xdotool search --onlyvisible --name '^САПР' | head -1)
  timeout 5 xdotool windowactivate --sync "$WINDOW" >/dev/null 2>&1
  wait_stable "$WORK/first.png" || { echo "FAIL: the window shows no settled picture"; exit 1; }
}

program_running() { kill -0 "$PROGRAM_PID" 2>/dev/null; }

# Waits until the program has ended by itself; its exit code is then in PROGRAM_EXIT.
wait_program_end() {
  local i
  for ((i = 0; i < ${1:-10} * 20; ++i)); do
    if ! program_running; then
      wait "$PROGRAM_PID"
      PROGRAM_EXIT=$?
      return 0
    fi
    sleep 0.05
  done
  return 1
}

client_geometry() {  # W H X Y of the client area, as the window last reported it
  grep '^client ' "$PROGRAM_DIR/trace" | tail -1 | cut -d' ' -f2-
}

# The client area of the window as a PNG file; fails when the program has ended (import
# would wait for a window to be picked by hand).
client_shot() {
  local w h x y
  program_running || return 1
  read -r w h x y < <(client_geometry)
  timeout 20 import -silent -window "$WINDOW" "$WORK/whole.png" 2>/dev/null &&
    convert "$WORK/whole.png" -crop "${w}x${h}+${x}+${y}" +repage -type TrueColor "$1"
}

# Takes client shots until two in a row are equal: the picture has settled.
wait_stable() {
  local out=$1 i
  sleep 0.3
  client_shot "$out.prev" || return 1
  for ((i = 0; i < 60; ++i)); do
    sleep 0.25
    client_shot "$out" || return 1
    [ "$(compare -metric AE "$out" "$out.prev" null: 2>&1 | cut -d' ' -f1)" = 0 ] && return 0
    mv "$out" "$out.prev"
  done
  mv "$out.prev" "$out"
  return 1
}

# The headless screenshot of a key script at the window's client size, run in directory $1.
headless_shot() {
  local dir=$1 keys=$2 out=$3 w h x y
  read -r w h x y < <(client_geometry)
  mkdir -p "$dir"
  (cd "$dir" && "$RASKROY" --headless --size "${w}x${h}" --keys "$keys" --screenshot "$out" \
    >"$dir/stdout")
}

# Compares the window's client area with the headless screenshot of the same keys.
same_picture() {
  local name=$1 keys=$2 headlessDir=${3:-$WORK/headless}
  if ! wait_stable "$WORK/$name.window.png"; then
    bad "$name: the window shows no settled picture (program running: $(program_running && echo yes || echo no))"
    return
  fi
  headless_shot "$headlessDir" "$keys" "$WORK/$name.headless.png"
  local diff
  diff=$(compare -metric AE "$WORK/$name.window.png" "$WORK/$name.headless.png" \
    "$WORK/$name.diff.png" 2>&1 | cut -d' ' -f1)
  if [ "$diff" = 0 ]; then
    ok "$name: the window shows what the headless run shows"
  else
    bad "$name: $diff pixels differ from the headless run (see $FAILURES)"
    mkdir -p "$FAILURES"
    cp "$WORK/$name".*.png "$FAILURES/"
  fi
}

keys() { xdotool key --delay 80 "$@"; sleep 0.3; }
# One key at a time, each given time to redraw: the headless run feeds keys that way, while
# a key that arrives during a redraw stops it.
keys_paced() {
  local k
  for k in "$@"; do
    xdotool key "$k"
    wait_stable "$WORK/paced.png"
  done
}
type_text() { xdotool type --delay 80 "$1"; sleep 0.3; }

# A window of the program with this exact title, shown (dialogs).
dialog_shown() { xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1; }
wait_dialog() { wait_for "${2:-10}" dialog_shown "$1"; }
wait_dialog_gone() { wait_for "${2:-10}" sh -c "! xdotool search --onlyvisible --name '^$1\$'"; }

# A dialog's button keeps the keyboard grabbed for a moment after it is pressed.
after_dialog() { sleep 0.6; }

# Chooses command N of popup P (1 "Файл", 2 "Руководство пользователя") of the menu bar with
# the keyboard: F10 opens the first popup, Right moves to the next, Down walks the items.
menu_command() {
  local popup=$1 item=$2 i
  keys F10
  for ((i = 1; i < popup; ++i)); do keys Right; done
  for ((i = 0; i < item; ++i)); do xdotool key Down; sleep 0.08; done
  keys Return
}
