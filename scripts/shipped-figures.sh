#!/usr/bin/env bash
# Recomputes the XFoil polars of every section a new collection gets (the NACA sections, the
# reserved profile and the shipped sections), at Ncrit 9, alpha -6° to 16° by 0.5°:
# data/characteristics.txt at Re 200 000 (the collection's own figures), and with --re N the
# polars at another Reynolds number, data/polars/re-N.txt (N among 50000, 100000, 500000, 1000000).
#
# The work is kept in a collection of its own (build-figures/work unless --work DIR): a run cut
# short starts again where it stopped, computing only the sections without figures (analyse
# --missing), and sections XFoil did not converge on are tried again. --fresh starts over.
# --resume starts a new work collection from the figures shipped now, and computes only the
# sections whose polar an earlier way of running XFoil made (fewer than 100 iterations) or that
# have none: a run cut short, committed as it stood, goes on in another session.
# --cli PROGRAM runs that profils-cli instead of building this checkout's (a long run keeps its
# own program while the checkout changes).
# Usage: scripts/shipped-figures.sh [--re N] [--jobs N] [--time-limit S] [--work DIR]
#                                   [--fresh | --resume] [--out FILE] [--cli PROGRAM]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
limit=600
re=200000
work=""
out=""
cli=""
fresh=0
resume=0
while [ $# -gt 0 ]; do
  case "$1" in
    --re) re=$2; shift 2 ;;
    --cli) cli=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --time-limit) limit=$2; shift 2 ;;
    --work) work=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    --fresh) fresh=1; shift ;;
    --resume) resume=1; shift ;;
    *) echo "Usage: $0 [--re N] [--jobs N] [--time-limit S] [--work DIR] [--fresh | --resume] [--out FILE] [--cli PROGRAM]" >&2; exit 2 ;;
  esac
done
case "$re" in
  50000|100000|200000|500000|1000000) ;;
  *) echo "$0: --re $re : les polaires livrées sont à 50000, 100000, 200000, 500000 ou 1000000." >&2; exit 2 ;;
esac
if [ "$re" = 200000 ]; then
  : "${work:=$root/build-figures/work}"
  : "${out:=$root/data/characteristics.txt}"
  without="$(dirname "$out")/NO-POLAR.md"
else
  : "${work:=$root/build-figures/work-re-$re}"
  : "${out:=$root/data/polars/re-$re.txt}"
  without="$(dirname "$out")/NO-POLAR-re-$re.md"
  # Only the collection's own figures have a resume from what is shipped.
  resume=0
fi
mkdir -p "$work" "$(dirname "$out")"

if [ -z "$cli" ]; then
  "$root/scripts/deps.sh"
  "$root/scripts/build.sh"
  cli="$root/build/profils-cli"
fi

if [ "$fresh" = 1 ]; then
  rm -f "$work/Profils.mdb"
fi
if [ ! -f "$work/Profils.mdb" ] && [ "$resume" = 1 ]; then
  # The shipped figures, less those to compute again: their polars and characteristics go, so
  # that analyse --missing takes them (the stock shell's writes are the collection's own).
  "$cli" new "$work"
  sqlite3 "$work/Profils.mdb" <<'SQL'
CREATE TEMP TABLE again AS SELECT DISTINCT NomPlie FROM PROFILES
  WHERE NomPlie NOT IN (SELECT NomPlie FROM POLAIRES WHERE Iterations >= 100);
DELETE FROM POLAIRE_POINTS WHERE Polaire IN (SELECT Numero FROM POLAIRES WHERE NomPlie IN again);
DELETE FROM POLAIRES WHERE NomPlie IN again;
UPDATE TYPE_PROFILS SET alpha = NULL, Cm0 = NULL, Czmax = NULL, Cz_a_fmax = NULL, Cx_a_fmax = NULL,
  Cxmin = NULL, Cz_a_Cxmin = NULL, Fmax = NULL WHERE NomPlie IN again;
SQL
elif [ ! -f "$work/Profils.mdb" ]; then
  # Sections only: the figures are what this run computes.
  "$cli" new --no-figures "$work"
fi

start=$(date +%s)
# A section XFoil fails on makes the status 1: that is reported in the file, not an error here.
# The failures of this run are those of every section still without figures, each with its reason.
nice -n 10 "$cli" analyse --collection "$work" --missing --re "$re" --ncrit 9 --jobs "$jobs" --time-limit "$limit" \
  2> >(tee "$work/failures.txt" >&2) || true
echo "XFoil : $(( $(date +%s) - start )) s."
"$cli" figures --collection "$work" --re "$re" --ncrit 9 "$out"

{
  echo "# Sections without a polar"
  echo
  echo "XFoil gave no usable polar for these sections at the conditions of \`$(basename "$out")\`"
  echo "(written by \`scripts/shipped-figures.sh\`, time limit ${limit} s a section); they are listed there"
  if [ "$re" = 200000 ]; then
    echo "as \`sans-polaire\` and keep empty characteristics in a new collection. XFoil's own reason:"
  else
    echo "as \`sans-polaire\`, and a new collection has no polar of theirs at these conditions. XFoil's own"
    echo "reason:"
  fi
  echo
  sed -nE 's/^Profil « (.*) » : (.*) Rien n.a été enregistré\.$/- `\1`: \2/p' "$work/failures.txt" | LC_ALL=C sort
} > "$without"
