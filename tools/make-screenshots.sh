#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Remakes docs/screenshots/*.png from the real editor, run offscreen on the demo
# database. Usage: tools/make-screenshots.sh [build-dir]   (default: build)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build"}
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build" --parallel 2 --target korvel-screenshots korvel-sim
out="$root/docs/screenshots"
mkdir -p "$out"
# Fixed fonts and scale, no splash, no settings of the user's own.
export QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=1 KORVEL_NO_SPLASH=1
export XDG_CONFIG_HOME="$(mktemp -d)"
trap 'rm -rf "$XDG_CONFIG_HOME"' EXIT
"$build/tools/korvel-screenshots" --sim "$build/tools/simulator/korvel-sim" --out "$out" \
  --lang "$root/res/lang/Deutsch.lng"
# Smaller files, the same pixels.
if command -v optipng >/dev/null 2>&1; then optipng -quiet -o2 "$out"/*.png; fi
ls -l "$out"
