#!/usr/bin/env bash
# Makes the pictures of the guide (docs/pictures/*.png) with the program's own
# windows: builds pelmoranth_pictures (a program of the tests' build, on line
# to the instrument stand-in of tests/support) and runs it on a virtual X
# server (Xvfb, 1280x1024, 96 dpi), or offscreen when there is none. The
# instrument's files are read from ../shared/testdata/instrument (or
# $PELMORANTH_TESTDATA/instrument). Running it again makes the same pictures.
#   scripts/pictures.sh [OUTPUT_FOLDER]     (default: docs/pictures)
# PEL_BUILD_DIR chooses the build folder (default: build/test, the one
# ./test.sh uses, configured the same way).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
pel_install_deps
out="${1:-docs/pictures}"
build="${PEL_BUILD_DIR:-build/test}"
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1 CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-10G}"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1" \
  -DPELMORANTH_SANITIZE=ON -DPELMORANTH_WERROR=ON -DPELMORANTH_TESTS=ON >/dev/null
cmake --build "$build" --target pelmoranth_pictures

mkdir -p "$out"
runtime="$(mktemp -d)"
trap 'rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR="$runtime" ASAN_OPTIONS=detect_leaks=0
# The same look on every machine: no desktop theme, no scaling.
export QT_QPA_PLATFORMTHEME="" QT_AUTO_SCREEN_SCALE_FACTOR=0 QT_SCALE_FACTOR=1 QT_FONT_DPI=96
if command -v xvfb-run >/dev/null 2>&1; then
  xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96 -nolisten tcp" \
    env QT_QPA_PLATFORM=xcb "$build/tests/pelmoranth_pictures" "$out"
else
  QT_QPA_PLATFORM=offscreen "$build/tests/pelmoranth_pictures" "$out"
fi
