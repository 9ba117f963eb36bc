#!/usr/bin/env bash
# Builds the program and its whole test suite with AddressSanitizer and UndefinedBehaviorSanitizer
# (in build-asan/, optimised lightly so that it builds and runs in a few minutes) and runs every
# test, on the CUPS-PDF queue of scripts/pdf-printer.sh. Any report of a sanitizer fails the
# test it came from.
# Usage: scripts/sanitize.sh [BUILD_FOLDER]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build-asan"}
flags="-O1 -g -fno-omit-frame-pointer -fsanitize=address,undefined -fno-sanitize-recover=undefined"

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Sanitize -DPROFILS_BUILD_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_C_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$build" -j"$(nproc)"

# Leaks are not looked for: the libraries of the system (fontconfig, CUPS) keep memory until
# the end by design, and the program's objects are owned by Qt's trees.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd "$build"
"$root/scripts/pdf-printer.sh" ctest --output-on-failure -j2
