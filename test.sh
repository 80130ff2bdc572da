#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds everything and runs every test through CTest.
# With CI=true (as .ci/run sets it) any compiler warning fails the build.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
werror=OFF
[ "${CI:-}" = true ] && werror=ON
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVEL_WERROR="$werror" >/dev/null
cmake --build build --parallel "$(nproc)"
export QT_QPA_PLATFORM=offscreen
# A crashing Qt test ends at once; its stack dump through gdb can hang in a sandbox.
export QTEST_DISABLE_STACK_DUMP=1
ctest --test-dir build --output-on-failure --timeout 600 "$@"
