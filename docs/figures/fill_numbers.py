#!/usr/bin/env python3
"""Writes docs/how-it-works.md from docs/how-it-works.md.in, with each {{name}} replaced by the
number the program computed for it, read from what curve_data printed into the figures' data
folder (facts.txt, error.dat, average.dat, compare.dat, curve.dat, joingap.dat). So the page's
numbers are written once, by the program, and CI compares the page with what this writes, as it does the figures' data.
Usage: fill_numbers.py TEMPLATE DATA_DIR OUTPUT
Run by scripts/figures.sh."""
import fractions
import math
import os
import re
import sys

template, data, output = sys.argv[1:4]


def lines(name):
    with open(os.path.join(data, name), encoding="utf-8") as f:
        return [line.split() for line in f.read().split("\n\n\n")[0].splitlines()
                if line.strip() and not line.startswith("#")]


facts = {row[0]: row[1:] for row in lines("facts.txt")}
lengths = facts["lengths"]
vertices = dict(zip(facts["vertices"][::2], facts["vertices"][1::2]))
gaps = {int(level): float(gap) for level, gap in lines("error.dat")}
below = min(level for level, gap in gaps.items() if gap < 0.01)
names = ["P0", "P1", "P2", "P3"]
weights = " + ".join(f"{float(row[-1]):.3f}·{names[int(row[0])]}"
                     for row in lines("average.dat"))


def exact(value):
    """A z coordinate as the fraction it is (4/3), or a whole number (-2)."""
    return str(fractions.Fraction(float(value)).limit_denominator(48))


with open(os.path.join(data, "compare.dat"), encoding="utf-8") as f:
    textbook = float(f.read().split()[-1])

# Segment 1 at the start-up level, t = 0 .. 1: how far its first and last tenth of t carry it.
first_segment = [[float(v) for v in row] for row in lines("curve.dat")]
tenth = (len(first_segment) - 1) // 10
joins = [(h, float(distance)) for h, distance in lines("joingap.dat")]

numbers = {
    "lengths": ", ".join(lengths[:-1]) + " and " + lengths[-1],
    "z lowest": exact(facts["z"][0]),
    "z highest": exact(facts["z"][1]),
    "textbook distance": f"{textbook:.2f}",
    "weighted place": weights,
    "first level with gap below 0.01": str(below),
    "level before it": str(below - 1),
    "gap before it": f"{gaps[below - 1]:.3f}",
    "gap there": f"{gaps[below]:.3f}",
    "join step 1": joins[0][0],
    "join step 2": joins[1][0],
    "join step 3": joins[2][0],
    "join distance 1": f"{joins[0][1]:.3g}",
    "join distance 2": f"{joins[1][1]:.3g}",
    "join distance 3": f"{joins[2][1]:.3g}",
    "join ratio 1": f"{joins[0][1] / joins[1][1]:.1f}",
    "join ratio 2": f"{joins[1][1] / joins[2][1]:.1f}",
    "segment 1 first tenth": f"{math.dist(first_segment[0], first_segment[tenth]):.4f}",
    "segment 1 last tenth": f"{math.dist(first_segment[-1 - tenth], first_segment[-1]):.3f}",
    "gap 5 predicted from 2": f"{gaps[2] * (2 / 5) ** 2:.3f}",
    "gap 10 to 4 places": f"{gaps[10]:.4f}",
    "gap 20 predicted from 10": f"{gaps[10] * (10 / 20) ** 2:.4f}",
    "gap 20 to 4 places": f"{gaps[20]:.4f}",
}
numbers.update({f"length {i + 1}": length for i, length in enumerate(lengths)})
numbers.update({f"vertices {level}": count for level, count in vertices.items()})
numbers.update({f"gap {level}": f"{gap:.3f}" for level, gap in gaps.items()})

with open(template, encoding="utf-8") as f:
    text = f.read()
missing = sorted(set(re.findall(r"\{\{([^}]*)\}\}", text)) - set(numbers))
if missing:
    sys.exit(f"{template}: no number for {missing}")
with open(output, "w", encoding="utf-8") as f:
    f.write(re.sub(r"\{\{([^}]*)\}\}", lambda m: numbers[m.group(1)], text))
