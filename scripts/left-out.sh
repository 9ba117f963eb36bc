#!/usr/bin/env bash
# Writes data/LEFT-OUT.md: the shipped sections that `profils-cli new` leaves out of a new
# collection, and why, as the program itself decides it.
# Usage: scripts/left-out.sh [PROFILS-CLI]   (default: build/profils-cli)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cli=${1:-"$root/build/profils-cli"}
[ -x "$cli" ] || { echo "profils-cli not found: $cli (build it, or give its path)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$cli" new "$work/collection" > "$work/out.txt"

files=$(find "$root/data/uiuc" -maxdepth 1 -name '*.dat' | wc -l)
written=$(sqlite3 "$work/collection/Profils.mdb" \
  "SELECT count(*) FROM TYPE_PROFILS WHERE Commentaire LIKE '%UIUC Airfoil Coordinates Database%'")
left=$(grep -c '^Laissé de côté : ' "$work/out.txt" || true)
if [ $((written + left)) -ne "$files" ]; then
  echo "$files files, but $written written and $left left out: a file went missing." >&2
  exit 1
fi

{
  echo "# Sections left out of a new collection"
  echo
  echo "Written by \`scripts/left-out.sh\` from what \`profils-cli new\` reports; do not edit by hand."
  echo
  echo "Files in \`data/uiuc\`: $files. Written into a new collection: $written. Left out: $left."
  echo
  if [ "$left" -eq 0 ]; then
    echo "None: every file reads, has at least 20 points and a chord, and its outline does not"
    echo "cross itself (crossings shallower than 0.05 % of the chord, where the surfaces meet at a"
    echo "thin trailing edge, are the rounding of the coordinates and are kept)."
  else
    echo "| File | Reason |"
    echo "|---|---|"
    sed -n 's/^Laissé de côté : \([^ ]*\) : \(.*\)$/| `\1` | \2 |/p' "$work/out.txt"
  fi
} > "$root/data/LEFT-OUT.md"
echo "data/LEFT-OUT.md: $written written, $left left out of $files files."
