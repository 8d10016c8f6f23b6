#!/bin/bash
# Installs what raskroy needs on Debian 12 and builds it into build/.
#   scripts/setup.sh          build dependencies only, and builds everything
#   scripts/setup.sh --tests  also what the tests use (Xvfb, readers of the written files, CUPS,
#                             validators of the installed files, lintian, Chromium)
#   scripts/setup.sh --program  build dependencies only, and builds only the program
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_PACKAGES=(build-essential cmake ninja-build pkg-config
  libgtk-3-dev libcairo2-dev libcups2-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  dpkg-dev file)  # cpack -G DEB: dpkg-shlibdeps, and file to find the programs to look at
TEST_PACKAGES=(locales xvfb xdotool x11-xkb-utils openbox imagemagick poppler-utils
  python3 python3-ezdxf librecad hp2xx cups printer-driver-cups-pdf librsvg2-bin
  desktop-file-utils appstream libxml2-utils shared-mime-info libglib2.0-bin
  man-db lintian chromium
  clang libclang-rt-14-dev)  # the sanitizer build and the fuzz harnesses

packages=("${BUILD_PACKAGES[@]}")
if [[ "${1:-}" == "--tests" ]]; then packages+=("${TEST_PACKAGES[@]}"); fi

missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if ((${#missing[@]})); then
  SUDO=""
  if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q "${missing[@]}"
fi

# The tests check that numbers keep their '.' under a locale with a decimal comma.
if [[ "${1:-}" == "--tests" ]] && ! locale -a 2>/dev/null | grep -qi '^ru_RU\.utf-\?8$'; then
  SUDO=""
  if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi
  $SUDO localedef -i ru_RU -f UTF-8 ru_RU.UTF-8 || echo "warning: could not make the ru_RU.UTF-8 locale"
fi

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
if [[ "${1:-}" == "--program" ]]; then
  cmake --build build --target raskroy
else
  cmake --build build
fi
