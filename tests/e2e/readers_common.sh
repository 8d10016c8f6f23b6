# Sourced by the end-to-end scripts that write files through the menus and read them back:
# the program and source folder from the arguments, the system Python (with ezdxf), a work
# folder removed at the end, and check, which reports one condition and remembers a failure.
RASKROY=$(readlink -f "$1")
SRC=$(readlink -f "$2")
PY=/usr/bin/python3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
fail=0
check() { if eval "$2"; then echo "ok: $1"; else echo "FAIL: $1"; fail=1; fi; }
