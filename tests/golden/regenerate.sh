#!/bin/bash
# Regenerates the golden screens after an intended change of the picture.
# Usage: tests/golden/regenerate.sh [path-to-raskroy]   (default: build/raskroy)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
binary="$(realpath "${1:-$here/../../build/raskroy}")"
if [[ ! -x "$binary" ]]; then
  echo "no program at $binary; give the path to raskroy" >&2
  exit 2
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
while IFS='|' read -r name size keys; do
  [[ -z "$name" || "$name" == \#* ]] && continue
  (cd "$work" && "$binary" --headless --size "$size" --keys "$keys" --screenshot "$work/$name.png")
  cp "$work/$name.png" "$here/$name.png"
  echo "wrote $here/$name.png"
done < "$here/cases.txt"
