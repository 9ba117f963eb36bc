#!/usr/bin/env bash
# Builds the program and its whole test suite with AddressSanitizer and UndefinedBehaviorSanitizer
# in build-asan/, not optimised (about ten minutes on two cores, and three for the tests), and
# runs every test on the CUPS-PDF queue of scripts/pdf-printer.sh. Any report of a sanitizer
# fails the test it came from.
# Usage: scripts/sanitize.sh [BUILD_FOLDER]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build-asan"}
"$root/scripts/deps.sh" xvfb xauth poppler-utils cups printer-driver-cups-pdf python3-ezdxf librsvg2-bin libasan8 libubsan1
# No optimisation and line tables only (-g1): the quickest build, and the reports still give file
# and line.
flags="-O0 -g1 -fno-omit-frame-pointer -fsanitize=address,undefined -fno-sanitize-recover=undefined"

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Sanitize -DPROFILS_BUILD_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_C_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$build" -j"$(nproc)"

# Leaks are looked for too (LeakSanitizer, at the end of each test program).
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd "$build"
"$root/scripts/pdf-printer.sh" ctest --output-on-failure -j2
