#!/usr/bin/env bash
# Installs what is missing, builds and starts the editor (on the demo database
# when no file is given).
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --parallel "$(nproc)" --target korvel korvel-demo-gen
file="${1:-}"
if [ -z "$file" ]; then
  file=build/demo.qnd
  [ -f "$file" ] || build/tools/korvel-demo-gen "$file"
fi
exec build/src/app/korvel "$file"
