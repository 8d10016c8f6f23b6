#!/bin/bash
# The command line as a user meets it: a headless run writes a screenshot of the asked size;
# bad options, sizes and scripts give one line naming the problem and exit code 2.
set -u
RASKROY=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
check() { if ! eval "$2"; then echo "FAIL: $1"; fail=1; else echo "ok: $1"; fi; }

png_size() {  # prints WIDTHxHEIGHT of a PNG file
  python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print("%dx%d" % struct.unpack(">II", d[16:24]))' "$1"
}

(cd "$work" && "$RASKROY" --headless --size 800x600 --keys '{Esc}' --screenshot s.png)
check "headless run exits 0" "[ $? -eq 0 ]"
check "screenshot written" "[ -s '$work/s.png' ]"
check "screenshot is 800x600" "[ \"\$(png_size '$work/s.png')\" = 800x600 ]"

for args in "--bogus" "--headless --size 0x600" "--headless --size -3x4" "--headless --size abc" \
            "--headless --keys {Nope}" "--headless --keys {Enter" "--headless --keys-file /no/such"; do
  out=$(cd "$work" && "$RASKROY" $args --screenshot bad.png 2>&1 >/dev/null)
  code=$?
  check "'$args' exits 2" "[ $code -eq 2 ]"
  check "'$args' says one line" "[ \"\$(printf '%s\n' \"\$out\" | wc -l)\" -eq 1 ] && [ -n \"\$out\" ]"
  check "'$args' touches no file" "[ ! -e '$work/bad.png' ]"
done

# A screenshot that cannot be written (no such folder, a folder in its place, a read-only
# folder) is said on stderr and makes the run exit non-zero, whether it is the final one or a
# {Shot} of the script; the run itself still goes to its end.
mkdir -p "$work/ro" "$work/dir.png" && chmod 555 "$work/ro"
for target in "$work/no/such/s.png" "$work/dir.png" "$work/ro/s.png"; do
  if [ "$target" = "$work/ro/s.png" ] && [ "$(id -u)" -eq 0 ]; then continue; fi  # root writes anyway
  err=$(cd "$work" && "$RASKROY" --headless --keys '{Esc}' --screenshot "$target" 2>&1 >/dev/null)
  code=$?
  check "unwritable --screenshot $target exits non-zero" "[ $code -ne 0 ] && [ $code -ne 2 ]"
  check "and says which file" "printf '%s' \"\$err\" | grep -qF \"$target\""
  (cd "$work" && "$RASKROY" --headless --keys "{Shot $target}{Shot later.png}{Esc}" 2>/dev/null)
  code=$?
  check "unwritable {Shot $target} exits non-zero" "[ $code -ne 0 ]"
  check "and the later shot is still taken" "[ -s '$work/later.png' ]"
  rm -f "$work/later.png"
done
chmod 755 "$work/ro"

"$RASKROY" --help | grep -q -- '--keys-file'
check "--help describes the options" "[ $? -eq 0 ]"
"$RASKROY" --help | grep -q -- '{Shot FILE.png}'
check "--help describes the key script" "[ $? -eq 0 ]"
exit $fail
