#!/usr/bin/env python3
"""Compares the Epaisseur and Courbure a new collection stores for the shipped UIUC sections
with what XFoil prints when it loads the same points ("Max thickness", "Max camber", "Chord").

Usage: scripts/compare-xfoil-measures.py [--cli build/profils-cli] [--jobs 2] [--worst 10]

Writes a new collection with `profils-cli new` in a temporary folder, then for each profile made
from data/uiuc writes its stored points to a plain Selig file, loads it in XFoil (headless: plotting
off, floating-point traps turned off by a preloaded library built on the fly with gcc) and prints
how far the stored figures are from XFoil's, in points of percent of the chord.
"""
import argparse
import concurrent.futures
import os
import re
import sqlite3
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def xfoil_measures(xfoil, preload, folder, name, points):
    path = os.path.join(folder, name.replace("/", "_") + ".dat")
    with open(path, "w") as f:
        f.write("plain\n")
        for x, y in points:
            f.write("%.10f %.10f\n" % (x, y))
    env = dict(os.environ, LD_PRELOAD=preload)
    env.pop("DISPLAY", None)
    script = "PLOP\nG F\n\nLOAD %s\n\nQUIT\n" % os.path.basename(path)
    out = subprocess.run([xfoil], input=script, capture_output=True, text=True, cwd=folder, env=env,
                         timeout=60).stdout
    os.remove(path)
    t = re.search(r"Max thickness =\s*(-?[\d.]+)", out)
    c = re.search(r"Max camber\s*=\s*(-?[\d.]+)", out)
    chord = re.search(r"Chord =\s*([\d.]+)", out)
    if not (t and c and chord):
        return None
    ch = float(chord.group(1))
    return 100 * float(t.group(1)) / ch, 100 * float(c.group(1)) / ch


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cli", default=os.path.join(ROOT, "build", "profils-cli"))
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--worst", type=int, default=10)
    args = parser.parse_args()
    xfoil = "/usr/bin/xfoil"
    if not os.path.exists(xfoil):
        sys.exit("xfoil is not installed")

    with tempfile.TemporaryDirectory() as work:
        preload = os.path.join(work, "fpe_off.so")
        subprocess.run(["gcc", "-shared", "-fPIC", "-o", preload, "-x", "c", "-"],
                       input="void _gfortran_set_fpe(int v){(void)v;}\n", text=True, check=True)
        subprocess.run([args.cli, "new", os.path.join(work, "c")], check=True, stdout=subprocess.DEVNULL)
        db = sqlite3.connect(os.path.join(work, "c", "Profils.mdb"))
        rows = db.execute("SELECT Nom, Epaisseur, Courbure FROM TYPE_PROFILS "
                          "WHERE Commentaire LIKE '%UIUC Airfoil Coordinates Database%' ORDER BY rowid").fetchall()
        points = {}
        for name, x, y in db.execute("SELECT Nom, X, Y FROM PROFILES ORDER BY cpteur"):
            points.setdefault(name, []).append((x, y))
        db.close()

        with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
            theirs = list(pool.map(lambda r: xfoil_measures(xfoil, preload, work, r[0], points[r[0]]), rows))

    compared, refused = [], []
    for (name, thickness, camber), xf in zip(rows, theirs):
        if xf is None:
            refused.append(name)
            continue
        compared.append((name, abs(thickness - xf[0]), abs(camber - xf[1]), thickness, camber, xf))
    print("Profiles from data/uiuc: %d; measured by XFoil: %d; refused by XFoil: %d %s"
          % (len(rows), len(compared), len(refused), " ".join(refused)))
    for label, index in (("Epaisseur", 1), ("Courbure", 2)):
        d = sorted(c[index] for c in compared)
        if not d:
            continue
        over = lambda limit: sum(1 for v in d if v > limit)
        print("%-9s  largest difference %.4f point; median %.4f; over 0.01: %d; over 0.05: %d; over 0.1: %d"
              % (label, d[-1], d[len(d) // 2], over(0.01), over(0.05), over(0.1)))
    print("Largest differences (stored Epaisseur, Courbure / XFoil's, in % of the chord):")
    for c in sorted(compared, key=lambda c: max(c[1], c[2]), reverse=True)[:args.worst]:
        print("  %-20s %7.2f %7.2f / %8.4f %8.4f" % (c[0], c[3], c[4], c[5][0], c[5][1]))


if __name__ == "__main__":
    main()
