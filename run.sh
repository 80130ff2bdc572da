#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds and starts the editor (on the demo database
# when no file is given).
set -euo pipefail
file="${1:-}"
# The file is named from where the user stands, before we move to the checkout.
[ -n "$file" ] && file="$(realpath -m -- "$file")"
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --parallel "$(nproc)" --target korvel korvel-demo-gen
if [ -z "$file" ]; then
  file="$PWD/build/demo.qnd"
  [ -f "$file" ] || build/tools/korvel-demo-gen "$file"
fi
exec build/src/app/korvel -- "$file"
