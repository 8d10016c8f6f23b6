#!/bin/bash
# Installs what is needed, builds the program (not the tests or benchmarks) and starts it in
# its window. Without a display it says so and makes a headless run instead, saving the screen
# to build/screen.png.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --program
if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then
  exec build/raskroy "$@"
fi
echo "No display to open the window on. Without one, raskroy runs headless with keys from a"
echo "script (build/raskroy --help lists the syntax); this one starts it and leaves with Esc:"
echo "  build/raskroy --headless --size 1024x768 --keys '{Esc}' --screenshot build/screen.png"
build/raskroy --headless --size 1024x768 --keys '{Esc}' --screenshot build/screen.png
echo "The screen of that run is in build/screen.png."
