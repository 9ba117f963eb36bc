#!/usr/bin/env bash
# Fuzzes the collection file: builds fuzz/fuzz_collection.cpp with clang's libFuzzer and
# sanitizers (with the collection's library, the drawing and the main window's view of the
# points), then runs it for SECONDS (60 by default). Each input is written as Profils.mdb, opened
# and read to the end by the data sources and the drawing.
# Seeds: fuzz/collection.sql built by the stock sqlite3 shell, and the same with sections of
# tests/data imported by profils-cli (BUILD/profils-cli, when built), as a user's collection is.
# Inputs it finds are kept in OUT/collection-corpus; one that crashes is saved in
# OUT/collection-artifacts and the script exits non-zero.
# Usage: scripts/fuzz-collection.sh [SECONDS] [OUT] [libFuzzer options...]   (OUT: build-fuzz/)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
out=${2:-$root/build-fuzz}
if [ $# -gt 2 ]; then shift 2; else set --; fi
"$root/scripts/deps.sh" clang sqlite3 >/dev/null
target="$out/fuzz_collection"
sources=("$root/fuzz/fuzz_collection.cpp" "$root"/db/*.cpp "$root"/geom/*.cpp "$root/app/DataSourcePoints.cpp"
         "$root/plot/ProfileDrawing.cpp" "$root/plot/OutlineRuns.cpp" "$root/plot/PlotSurface.cpp"
         "$root/plot/ImageSurface.cpp")
mkdir -p "$out/collection-corpus" "$out/collection-artifacts" "$out/collection-seeds" "$out/collection-moc"

stale=no
[ -x "$target" ] || stale=yes
for f in "${sources[@]}" "$root"/db/*.h "$root"/geom/*.h; do
    if [ "$f" -nt "$target" ]; then stale=yes; fi
done
if [ "$stale" = yes ]; then
    echo "Building $target"
    moc=$(pkg-config --variable=libexecdir Qt6Core)/moc
    "$moc" "$root/db/DataSource.h" -o "$out/collection-moc/moc_DataSource.cpp"
    # shellcheck disable=SC2046
    clang++ -std=c++20 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
        -DPROFILS_DATA_FROM_PROGRAM='"../share/profils"' -DPROFILS_SOURCE_DATA="\"$root/data\"" \
        -I"$root/db" -I"$root/geom" -I"$root/plot" -I"$root/app" \
        "${sources[@]}" "$out/collection-moc/moc_DataSource.cpp" \
        $(pkg-config --cflags --libs Qt6Core Qt6Sql Qt6Gui sqlite3) -o "$target"
fi

rm -f "$out/collection-seeds/"*
sqlite3 "$out/collection-seeds/petite.mdb" < "$root/fuzz/collection.sql"
if [ -x "$root/build/profils-cli" ]; then
    mkdir -p "$out/collection-seeds/importee"
    cp "$out/collection-seeds/petite.mdb" "$out/collection-seeds/importee/Profils.mdb"
    XDG_CONFIG_HOME="$out/collection-seeds" "$root/build/profils-cli" import \
        --collection "$out/collection-seeds/importee" "$root/tests/data/selig/e387.dat" >/dev/null
    mv "$out/collection-seeds/importee/Profils.mdb" "$out/collection-seeds/importee.mdb"
    rm -rf "$out/collection-seeds/importee" "$out/collection-seeds/Corvane"
fi

ASAN_OPTIONS=detect_leaks=0 "$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    -max_len=65536 -artifact_prefix="$out/collection-artifacts/" "$@" \
    "$out/collection-corpus" "$out/collection-seeds"
