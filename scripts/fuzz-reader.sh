#!/usr/bin/env bash
# Fuzzes the airfoil file reader: builds fuzz/fuzz_airfoilreader.cpp with clang's libFuzzer and
# sanitizers, then runs it for SECONDS (60 by default) seeded with the files of tests/data and
# fuzz/seeds.
# Inputs it finds are kept in BUILD_DIR/corpus for the next run; one that crashes the reader or
# does not read back is saved in BUILD_DIR/artifacts and the script exits non-zero.
# Usage: scripts/fuzz-reader.sh [SECONDS] [BUILD_DIR] [libFuzzer options...]
# (BUILD_DIR: build-fuzz/ by default)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
out=${2:-$root/build-fuzz}
if [ $# -gt 2 ]; then shift 2; else set --; fi
target="$out/fuzz_airfoilreader"
sources=("$root/fuzz/fuzz_airfoilreader.cpp" "$root/db/AirfoilFile.cpp" "$root/db/NameRules.cpp")

mkdir -p "$out/corpus" "$out/artifacts"
stale=no
[ -x "$target" ] || stale=yes
for f in "${sources[@]}" "$root/db/AirfoilFile.h" "$root/db/NameRules.h" "$root/tests/support/core/SamePoints.h"; do
    if [ "$f" -nt "$target" ]; then stale=yes; fi
done
if [ "$stale" = yes ]; then
    echo "Building $target"
    # shellcheck disable=SC2046
    clang++ -std=c++20 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
        -I"$root/db" -I"$root/tests/support/core" "${sources[@]}" $(pkg-config --cflags --libs Qt6Core) -o "$target"
fi

seeds=("$root"/tests/data/*/ "$root/fuzz/seeds")
ASAN_OPTIONS=detect_leaks=0 "$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    -dict="$root/fuzz/airfoil.dict" -artifact_prefix="$out/artifacts/" "$@" "$out/corpus" "${seeds[@]}"
