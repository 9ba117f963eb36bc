#!/usr/bin/env bash
# Puts the collection file under load with the real airfoil files of tests/data:
#  1. importers at once: several `profils-cli import` of every file into one collection, for a
#     number of rounds; every file must be imported by every importer, none refused, no name
#     taken twice, no profile stored in part;
#  2. `import` killed (kill -9) at random moments: the collection stays whole (integrity_check
#     "ok", no profile in part), and `import --skip-existing` then completes it, each file once;
#  3. `new` killed at random moments: no collection, or a complete one.
# Prints the figures; exits 1 at the first broken rule.
# Usage: scripts/stress-collection.sh [--rounds N] [--importers N] [--kills N] [--cli PATH]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
rounds=8
importers=4
kills=100
cli="$root/build/profils-cli"
while [ $# -gt 0 ]; do
  case "$1" in
    --rounds) rounds=$2; shift 2 ;;
    --importers) importers=$2; shift 2 ;;
    --kills) kills=$2; shift 2 ;;
    --cli) cli=$2; shift 2 ;;
    *) echo "usage: $0 [--rounds N] [--importers N] [--kills N] [--cli PATH]" >&2; exit 2 ;;
  esac
done
command -v sqlite3 >/dev/null || { echo "stress: the sqlite3 shell is needed" >&2; exit 1; }
[ -x "$cli" ] || { echo "stress: no $cli (build first)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mapfile -t files < <(ls "$root"/tests/data/selig/*.dat "$root"/tests/data/lednicer/*.dat)
n=${#files[@]}

fail() { echo "stress: FAILED: $*" >&2; exit 1; }
sql() { sqlite3 "$1" "$2"; }
now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
# A random moment between 0 and $1 milliseconds, in seconds for sleep.
moment() { local ms=$(( (RANDOM * 32768 + RANDOM) % ($1 + 1) )); printf '%d.%03d' $((ms / 1000)) $((ms % 1000)); }

# Every imported profile has all the points its comment counts, and its characteristics row.
whole() {
  local db=$1
  [ "$(sql "$db" 'PRAGMA integrity_check;')" = ok ] || fail "integrity_check of $db"
  local partial
  partial=$(sql "$db" "SELECT count(*) FROM TYPE_PROFILS t WHERE t.Commentaire LIKE 'Importé du fichier %' AND
      instr(t.Commentaire, ', ' || (SELECT count(*) FROM PROFILES p WHERE p.NomPlie = t.NomPlie) || ' points)') = 0;
    SELECT count(*) FROM (SELECT NomPlie FROM PROFILES GROUP BY NomPlie) g
      WHERE NOT EXISTS (SELECT 1 FROM TYPE_PROFILS t WHERE t.NomPlie = g.NomPlie);" | awk '{ s += $1 } END { print s }')
  [ "$partial" = 0 ] || fail "$partial profile(s) stored in part in $db"
  local twice
  twice=$(sql "$db" "SELECT count(*) - count(DISTINCT NomPlie) FROM TYPE_PROFILS;")
  [ "$twice" = 0 ] || fail "$twice name(s) taken twice in $db"
}
# Profiles imported from the files, beyond those of a new collection.
imported() {
  echo $(( $(sql "$1" "SELECT count(*) FROM TYPE_PROFILS WHERE Commentaire LIKE 'Importé du fichier %';") - base ))
}

# Reference: a new collection, and one import of every file into it.
base=0
mkdir -p "$work/newref"
start=$(now_ms)
"$cli" new "$work/newref" >/dev/null
new_ms=$(( $(now_ms) - start ))
base=$(imported "$work/newref/Profils.mdb")
mkdir -p "$work/ref"
cp "$work/newref/Profils.mdb" "$work/ref/"
start=$(now_ms)
"$cli" import --collection "$work/ref" --skip-existing "${files[@]}" >/dev/null
import_ms=$(( $(now_ms) - start ))
expected=$(imported "$work/ref/Profils.mdb")
starter_points=$(sql "$work/newref/Profils.mdb" "SELECT count(*) FROM PROFILES;")
starter_profiles=$(sql "$work/newref/Profils.mdb" "SELECT count(*) FROM TYPE_PROFILS;")
echo "stress: $n files ($expected profiles), one import ${import_ms} ms, one new ${new_ms} ms"

# 1. Importers at once.
total_imported=0
total_refused=0
start=$(now_ms)
for round in $(seq "$rounds"); do
  dir="$work/round$round"
  mkdir -p "$dir"
  cp "$work/newref/Profils.mdb" "$dir/"
  pids=()
  for i in $(seq "$importers"); do
    mapfile -t order < <(printf '%s\n' "${files[@]}" | shuf)
    "$cli" import --collection "$dir" "${order[@]}" >"$dir/out$i" 2>"$dir/err$i" &
    pids+=($!)
  done
  for i in "${!pids[@]}"; do
    wait "${pids[$i]}" || fail "round $round: importer $((i + 1)) ended with $?: $(head -3 "$dir/err$((i + 1))")"
  done
  refused=$(cat "$dir"/err* | grep -c . || true)
  lines=$(cat "$dir"/out* | grep -c ' Importé' || true)
  total_refused=$((total_refused + refused))
  total_imported=$((total_imported + lines))
  [ "$refused" = 0 ] || fail "round $round: $refused file(s) refused: $(cat "$dir"/err* | head -3)"
  [ "$lines" = $((n * importers)) ] || fail "round $round: $lines lines of $((n * importers)) say imported"
  whole "$dir/Profils.mdb"
  [ "$(imported "$dir/Profils.mdb")" = $((n * importers)) ] || fail "round $round: profiles missing"
  rm -rf "$dir"
done
echo "stress: $rounds rounds of $importers importers at once: $total_imported of $((rounds * importers * n)) files imported, $total_refused refused, no name taken twice, no profile in part ($(( $(now_ms) - start )) ms)"

# 2. Import killed at random moments, then run again with --skip-existing.
dir="$work/killed"
import_kills=0
for k in $(seq "$kills"); do
  rm -rf "$dir"; mkdir -p "$dir"
  cp "$work/newref/Profils.mdb" "$dir/Profils.mdb"
  mapfile -t order < <(printf '%s\n' "${files[@]}" | shuf)
  # Every other run is a plain import: files that repeat another's name and points are then
  # stored twice, under a numbered name, before the kill.
  skip=()
  [ $((k % 2)) = 0 ] && skip=(--skip-existing)
  "$cli" import --collection "$dir" "${skip[@]}" "${order[@]}" >"$dir/out" 2>&1 &
  pid=$!
  sleep "$(moment "$import_ms")"
  kill -9 "$pid" 2>/dev/null && import_kills=$((import_kills + 1))
  wait "$pid" 2>/dev/null || true
  whole "$dir/Profils.mdb"
  # Every line printed before the kill names a profile that is there.
  said=$(grep -c ' Importé' "$dir/out" || true)
  there=$(imported "$dir/Profils.mdb")
  [ "$there" -ge "$said" ] || fail "kill $k: $said files said imported, $there stored"
  "$cli" import --collection "$dir" --skip-existing "${order[@]}" >/dev/null 2>"$dir/err" ||
    fail "kill $k: the import run again failed: $(head -3 "$dir/err")"
  whole "$dir/Profils.mdb"
  there=$(imported "$dir/Profils.mdb")
  if [ ${#skip[@]} -gt 0 ]; then
    [ "$there" = "$expected" ] || fail "kill $k: run again, $there profiles of $expected"
  else
    [ "$there" -ge "$expected" ] && [ "$there" -le "$n" ] || fail "kill $k: run again, $there profiles"
  fi
done
echo "stress: $kills imports killed at random ($import_kills while running): integrity ok, no profile in part, each completed by import --skip-existing with every file once"

# 3. New killed at random moments, all in one folder.
dir="$work/new"
mkdir -p "$dir"
absent=0
complete=0
for k in $(seq "$kills"); do
  rm -f "$dir/Profils.mdb"
  "$cli" new "$dir" >/dev/null 2>&1 &
  pid=$!
  sleep "$(moment $((new_ms * 11 / 10)))"
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  if [ -e "$dir/Profils.mdb" ]; then
    [ "$(sql "$dir/Profils.mdb" 'PRAGMA integrity_check;')" = ok ] || fail "new $k: integrity_check"
    [ "$(sql "$dir/Profils.mdb" 'SELECT count(*) FROM TYPE_PROFILS;')" = "$starter_profiles" ] &&
      [ "$(sql "$dir/Profils.mdb" 'SELECT count(*) FROM PROFILES;')" = "$starter_points" ] ||
      fail "new $k: an incomplete collection"
    complete=$((complete + 1))
  else
    absent=$((absent + 1))
  fi
done
# What the killed builds left beside the collection is cleared by the next one.
left=$(find "$dir" -name '.Profils.mdb.*' | wc -l)
rm -f "$dir/Profils.mdb"
"$cli" new "$dir" >/dev/null || fail "new refused after the kills"
[ "$(find "$dir" -name '.Profils.mdb.*' | wc -l)" = 0 ] || fail "temporary files left after a new"
echo "stress: $kills new killed at random: $absent left no collection, $complete a complete one, none a partial one ($left temporary files of killed builds, cleared by the next new)"
echo "stress: passed"
