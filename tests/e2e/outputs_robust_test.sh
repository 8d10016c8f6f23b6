#!/bin/bash
# Inputs and outputs that must neither hang nor lose the user's files, headless: huge counts,
# huge exports and prints stopped with Esc or refused at the size question, files that are no
# input-data files (FIFO, /dev/zero, endless lines, unknown part kinds), signals and a
# file-size limit while writing, names that are links, directories, read-only files, long
# names and files in directories the user cannot write.
set -u
RASKROY=$(readlink -f "$1")
work=$(mktemp -d)
trap 'chmod -R u+rwx "$work" 2>/dev/null; rm -rf "$work"' EXIT
cd "$work" || exit 1
chmod 755 "$work"
fail=0
check() { if eval "$2"; then echo "ok: $1"; else echo "FAIL: $1"; fail=1; fi; }
# A run that must end by itself: a hang is a failure, not a stuck test.
run() { timeout ${RUN_TIMEOUT:-120} "$RASKROY" --headless --size 1024x768 --keys "$1" >>run.log 2>&1; }
no_temp() { [ -z "$(ls -A "${1:-.}" | grep '^\.')" ]; }

# The default input-data file, and a .SRZ with some lines replaced (line=text ...).
run '{Menu 103}DEFAULT{Enter}'
srz() {
  local out=$1; shift
  cp "$work/DEFAULT.SRZ" "$out"
  for edit in "$@"; do sed -i "${edit%%=*}s/.*/${edit#*=}\r/" "$out"; done
}

# --- counts up to 2147483647 ---------------------------------------------------------------
# Typed 3000000000 is kept as 2147483647. With no parts across, the loops of the scheme used to
# count on for ever; with one column, the fit of B used to, even with a key waiting.
# Rectangular parts loop over columns, round ones over rows first: the count of the outer loop
# is the huge one.
# Main menu 2 is the rectangular parts' menu, 3 the round parts'; their items 4 and 5 are the
# counts along X and Y.
for menu in 2 3; do
  kind=$([ $menu = 2 ] && echo rectangular || echo round)
  mkdir -p "counts$menu"
  if [ $menu = 2 ]; then counts='50{Enter}43000000000{Enter}'; else counts='40{Enter}53000000000{Enter}'; fi
  (cd "counts$menu" && run "${menu}${counts}{Esc}b154plan{Enter}{Enter}")
  check "$kind: 2147483647 lines of no parts end, and the DXF is written" \
    "[ -s counts$menu/plan.DXF ]"
  mkdir -p "fit$menu"
  (cd "fit$menu" && run "${menu}41{Enter}53000000000{Enter}{Early}{Esc}b{Early}0{Shot fit.png}")
  check "$kind: the fit of 2147483647 rows takes the waiting key" "[ -s fit$menu/fit.png ]"
done

# --- the browser and the reader: only regular files, lines of limited length ---------------
# Each file alone in its directory is the browser's first entry: "1", "2", Enter reads it; the
# refusal's key, then Save writes the inputs, which must still be the defaults.
mkdir -p reject && cd reject || exit 1
mkdir fifo zero long kind3 kind0
mkfifo fifo/PIPE.SRZ
ln -s /dev/zero zero/ZERO.SRZ
{ printf 'title'; head -c 20000000 /dev/zero | tr '\0' 'a'; printf '\r\n'; tail -n +2 ../DEFAULT.SRZ; } >long/LONG.SRZ
(cd kind3 && srz KIND.SRZ '3=  3')
(cd kind0 && srz KIND.SRZ '3=  0')
for d in fifo zero long kind3 kind0; do
  (cd $d && run '12{Enter}0{Menu 103}OUT{Enter}')
  check "$d: refused, the inputs stay as they were" "cmp -s ../DEFAULT.SRZ $d/OUT.SRZ"
done
cd ..

# --- huge exports and prints ---------------------------------------------------------------
# 100000 x 100000 parts: the DXF would be terabytes. The size question, answered No, writes
# nothing; answered Yes, Esc stops the writing. Either way no file and no temporary file.
huge='24100000{Enter}5100000{Enter}{Early}{Esc}'
for answer in 'n' 'y{Early}{Esc}'; do
  mkdir -p "huge_$answer" && cd "huge_$answer" || exit 1
  run "${huge}154huge{Enter}${answer}{Shot stopped.png}{Menu 104}y"
  check "huge DXF, answer $answer: nothing written, nothing left" \
    "[ -s stopped.png ] && [ ! -e huge.DXF ] && no_temp"
  cd ..
done
# A print at scale 1000 would be 775368 sheets: No prints none; Yes, with Esc already
# waiting, stops before the first sheet.
for answer in 'n{Esc}' 'y{Early}{Esc}0{Esc}'; do
  mkdir -p "sheets_${answer:0:1}/pdf"
  (cd "sheets_${answer:0:1}" && RASKROY_PRINT_TO_DIR=pdf run "15131000{Enter}9{Enter}{Enter}${answer}{Esc}{Esc}")
  check "print of many sheets, answer $answer: no sheet" "[ -z \"\$(ls sheets_${answer:0:1}/pdf)\" ]"
done

# --- temporary files: made when writing starts, gone on every ending ----------------------
mkdir -p temp && cd temp || exit 1
# The run ends at the UGF's title question: no file of it yet.
run '152plan{Enter}{Enter}{Enter}'
check "ending at the title question leaves no temporary file" "[ ! -e plan.UGF ] && no_temp"
# A signal while a huge DXF is written (Yes to the size question, no Esc).
for sig in TERM INT HUP; do
  # A background job of a script starts with SIGINT ignored; env gives it back its default.
  env --default-signal=INT "$RASKROY" --headless --keys "${huge}154sig{Enter}y" >/dev/null 2>&1 &
  pid=$!
  for _ in $(seq 100); do ls -A | grep -q '^\.sig' && break; sleep 0.1; done
  sleep 0.5
  kill -$sig $pid
  for _ in $(seq 100); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
  kill -KILL $pid 2>/dev/null  # a run the signal did not end is a failure, not a hang
  wait $pid 2>/dev/null
  check "SIG$sig while writing removes the temporary file" "[ ! -e sig.DXF ] && no_temp"
done
# A file-size limit: the write fails with a message, the program goes on and saves after it.
(ulimit -f 4 && run '154plan{Enter}0{Menu 103}AFTER{Enter}')
check "under ulimit -f 4 the DXF fails but the program lives on" \
  "[ ! -e plan.DXF ] && cmp -s ../DEFAULT.SRZ AFTER.SRZ && no_temp"
cd ..

# --- names: links, directories, read-only files, long names, unwritable directories ----------
mkdir -p names && cd names || exit 1
run '154ref{Enter}{Enter}'
mv ref.DXF REF
echo old >target.DXF
ln -s target.DXF link.DXF
run '154link{Enter}y{Enter}'
check "a link name writes through to its target" "[ -L link.DXF ] && cmp -s REF target.DXF"
mkdir dir.DXF
run '154dir{Enter}y{Menu 103}AFTER{Enter}'
check "a directory name is refused and stays a directory" \
  "[ -d dir.DXF ] && [ -z \"\$(ls -A dir.DXF)\" ] && [ -s AFTER.SRZ ]"
echo old >ro.DXF && chmod 0444 ro.DXF
run '154ro{Enter}y'
check "a read-only file is not replaced" "[ \"\$(cat ro.DXF)\" = old ] && no_temp"
long=$(printf 'n%.0s' $(seq 251))
run "154$long{Enter}{Enter}"
check "a name of 255 bytes is written" "cmp -s REF $long.DXF && no_temp"
cd ..
# As an ordinary user: a writable file in a directory the user cannot write is written in place.
as_nobody() { setpriv --reuid=nobody --regid=nogroup --clear-groups "$@"; }
if [ "$(id -u)" -ne 0 ] || ! as_nobody "$RASKROY" --help >/dev/null 2>&1; then
  echo "skipped: the locked directory needs root to become nobody, and nobody to reach the program"
else
  mkdir -p locked && cp names/REF locked/REF && echo old >locked/plan.DXF
  chown nobody locked/plan.DXF && chmod 0755 locked && chmod 0777 "$work"
  (cd locked && as_nobody timeout ${RUN_TIMEOUT:-120} "$RASKROY" --headless --keys '154plan{Enter}y{Enter}' >/dev/null 2>&1)
  check "a writable file in a locked directory is written in place" \
    "cmp -s locked/REF locked/plan.DXF && no_temp locked"
fi
[ $fail -ne 0 ] && find . -name run.log -exec cat {} +
exit $fail
