#!/usr/bin/python3
"""Merges the per-script subsets of a web font package into one TTF per weight (upright styles).

usage: merge_fonts.py <files folder> <family file name> <output folder>
The subsets are the package's "<family>-<subset>-<weight>-normal.woff" files."""
import collections
import os
import re
import sys
import tempfile

from fontTools import merge, ttLib

SUBSET_ORDER = ["latin", "latin-ext", "cyrillic", "cyrillic-ext", "greek", "greek-ext", "vietnamese", "devanagari"]
WEIGHT_NAMES = {100: "Thin", 200: "ExtraLight", 300: "Light", 400: "Regular", 500: "Medium",
                600: "SemiBold", 700: "Bold", 800: "ExtraBold", 900: "Black"}


def main(files, family, out):
    pattern = re.compile(r"^[a-z0-9-]+?-((?:%s))-(\d{3})-normal\.woff$" % "|".join(map(re.escape, SUBSET_ORDER)))
    by_weight = collections.defaultdict(list)
    for name in os.listdir(files):
        m = pattern.match(name)
        if m:
            by_weight[int(m.group(2))].append((SUBSET_ORDER.index(m.group(1)), os.path.join(files, name)))
    if not by_weight:
        print(f"[fonts] no subsets found for {family}", file=sys.stderr)
        return 1
    with tempfile.TemporaryDirectory() as tmp:
        for weight, parts in sorted(by_weight.items()):
            ttfs = []
            for _, path in sorted(parts):  # latin first: its names and metrics win
                font = ttLib.TTFont(path)
                font.flavor = None
                ttf = os.path.join(tmp, os.path.basename(path) + ".ttf")
                font.save(ttf)
                ttfs.append(ttf)
            merged = merge.Merger().merge(ttfs)
            target = os.path.join(out, f"{family}-{WEIGHT_NAMES.get(weight, str(weight))}.ttf")
            merged.save(target)
            print(f"[fonts] {os.path.basename(target)} from {len(ttfs)} subsets")
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:4]))
