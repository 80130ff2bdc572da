#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the whole project with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer and runs the whole test suite. Fails when any
# process, children included, wrote a sanitizer report: every report goes to a
# log file of its own, and the sanitizers exit with 99 (korvel-cli's own failure
# code is 1, so a crash in a child run by a test would otherwise look like an
# expected failure). Extra arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh --clang

build=build-sanitize
logs="$PWD/$build/sanitizer-logs"
flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" \
  -DKORVEL_BENCH=OFF -DKORVEL_FUZZ=OFF \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$build" --parallel "$(nproc)"

rm -rf "$logs"
mkdir -p "$logs"
export QT_QPA_PLATFORM=offscreen
# A crashing Qt test ends at once; its stack dump through gdb can hang in a sandbox.
export QTEST_DISABLE_STACK_DUMP=1
export ASAN_OPTIONS="exitcode=99:log_path=$logs/asan:detect_stack_use_after_return=1:strict_string_checks=1"
export UBSAN_OPTIONS="exitcode=99:halt_on_error=1:print_stacktrace=1:log_path=$logs/ubsan"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"

status=0
# package_languages preloads a probe library into the installed program, which a
# sanitized program refuses (its runtime must load first); test.sh runs it.
ctest --test-dir "$build" --output-on-failure --timeout 900 -E '^package_languages$' "$@" || status=$?

reports=("$logs"/*)
if [ -e "${reports[0]}" ]; then
  echo "sanitize.sh: sanitizer reports were written:" >&2
  for f in "${reports[@]}"; do
    echo "==== $f" >&2
    head -n 60 "$f" >&2
  done
  exit 1
fi
exit "$status"
