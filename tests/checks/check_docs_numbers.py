#!/usr/bin/env python3
"""Checks the numbers and the key descriptions that docs/how-it-works.md, the README and the
manual page quote against what the program itself computes and does: the control points'
coordinates, the vertex count 5L + 1 and the counts it gives, the start-up level, the segments'
lengths, the curve's z range, the chord errors, the distance to the textbook curve, the worked
place's weights, the counts of segments and knots for n points and for the points the curve
reads, and what '+' and '-' do, down to the floor of 2.

Usage: check_docs_numbers.py CURVE_DATA KEY_FACTS   (the two tools of docs/figures)
KEY_FACTS opens a window, so an X display must be set. Run by ctest (the docs_numbers test)."""
import fractions
import os
import re
import subprocess
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
failed = False


def check(what, ok, detail=""):
    global failed
    print(("ok:   " if ok else "FAIL: ") + what)
    if not ok:
        failed = True
        if detail:
            print("      " + detail)


def read(path):
    with open(os.path.join(ROOT, path), encoding="utf-8") as f:
        return f.read()


def run(*command):
    return subprocess.run(command, check=True, capture_output=True, text=True).stdout


def number(text):
    return float(fractions.Fraction(text))


def joined(text):
    """The text with its line breaks (and a manual page's justification) as single spaces."""
    return re.sub(r"\s+", " ", text)


def program_facts(curve_data, key_facts):
    facts = {}
    for line in run(curve_data, "facts").splitlines():
        name, *values = line.split()
        facts[name] = values
    blocks = [b for b in run(curve_data, "curve", "2").split("\n\n\n") if b.strip()]
    facts["points"] = [tuple(float(v) for v in line.split())
                       for line in blocks[-1].splitlines() if not line.startswith("#")]
    facts["errors"] = {int(l.split()[0]): float(l.split()[1])
                       for l in run(curve_data, "error", "30").splitlines()
                       if not l.startswith("#")}
    facts["textbook"] = float(run(curve_data, "compare", "1000").split()[-1])

    def place(u):
        """The weights, to three decimals, of the points at u, as curve_data's average gives."""
        rows = [line.split() for line in run(curve_data, "average", str(u)).split("\n\n")[0]
                .splitlines() if line and not line.startswith("#")]
        return [f"{float(row[-1]):.3f}" for row in rows]
    facts["place"] = place
    facts["slots"] = len(place(0))
    for line in run(key_facts).splitlines():
        name, value = line.split()
        facts[name] = int(value)
    return facts


def vertex_count(facts, level):
    """What curveVertexCount gives at `level` (2 to 30), or None."""
    counts = facts["vertices"]
    return dict(zip(map(int, counts[::2]), map(int, counts[1::2]))).get(level)


def check_explanation(facts):
    page = "docs/how-it-works.md"
    text = read(page)
    flat = joined(text)
    rows = re.findall(r"^\| P([0-3]) \| (-?\d+) \| (-?\d+) \| (-?\d+) \|$", text, re.M)
    table = [tuple(float(v) for v in row[1:]) for row in sorted(rows)]
    check(f"{page}: the control points' table is the program's", table == facts["points"],
          f"the page: {table}, the program: {facts['points']}")

    formulas = set(re.findall(r"(\d+)·?L \+ (\d+) (?:\*?vertices|vertices)", flat))
    check(f"{page}: the vertex count is written as 5L + 1 (found {formulas})",
          bool(formulas) and all(vertex_count(facts, level) == int(a) * level + int(b)
                                 for a, b in formulas for level in (2, 5, 20)))
    wrong = re.findall(r"\d+·?L(?: \+ \d+)? (?:\*?vertices)", flat)
    check(f"{page}: every vertex formula gives the program's counts",
          all(re.fullmatch(r"(\d+)·?L \+ (\d+) \*?vertices", w) for w in wrong), f"{wrong}")
    pairs = re.findall(r"(?<![\d.])(\d+) at (?:L = |the start-up level of )(\d+)\b", flat)
    pairs += [(n, level) for level, n in
              re.findall(r"at level (\d+), each of its (\d+) vertices", flat)]
    check(f"{page}: each vertex count it gives at a level is 5L + 1 ({len(pairs)} found)",
          len(pairs) >= 6 and all(vertex_count(facts, int(l)) == int(n) for n, l in pairs),
          f"{pairs}")
    start = re.search(r"start-up level of (\d+)", flat)
    check(f"{page}: the start-up level is the program's {facts['start']}",
          start is not None and int(start.group(1)) == facts["start"])

    lengths = re.search(r"the five measure ([\d.]+), ([\d.]+), ([\d.]+), ([\d.]+) and ([\d.]+)",
                        flat)
    check(f"{page}: the five segments' lengths are the program's {facts['lengths']}",
          lengths is not None and list(lengths.groups()) == facts["lengths"])
    z = re.search(r"its z runs from (-?[\d/]+) \(at P3\) to (-?[\d/]+)", flat)
    low, high = map(float, facts["z"])
    check(f"{page}: the z range is the program's, {low} to {high}",
          z is not None and abs(number(z.group(1)) - low) < 1e-4
          and abs(number(z.group(2)) - high) < 1e-4)

    errors = re.findall(r"\b(\d\.\d+)(?: units)? at L = (\d+)", flat)
    check(f"{page}: the chord errors are the program's ({len(errors)} found)",
          len(errors) >= 3 and all(f"{facts['errors'][int(l)]:.3f}" == e for e, l in errors),
          f"the page: {errors}; the program: "
          f"{[(facts['errors'][int(l)], l) for _, l in errors]}")
    textbook = re.search(r"lies up to ([\d.]+) units from it", flat)
    check(f"{page}: the textbook curve lies up to {facts['textbook']:.2f} units away",
          textbook is not None and textbook.group(1) == f"{facts['textbook']:.2f}")

    place = re.search(r"in segment (\d) at t = ([\d.]+), is ([\d.]+)·P0 \+ ([\d.]+)·P1 \+ "
                      r"([\d.]+)·P2 \+ ([\d.]+)·P3", flat)
    weights = facts["place"](int(place.group(1)) - 1 + float(place.group(2))) if place else []
    check(f"{page}: the worked place's weights are the program's {weights}",
          place is not None and list(place.groups()[2:]) == weights,
          place.group(0) if place else "not found")

    # The counts for n points follow from a segment reading `slots` points in a row: the
    # curve's own segments, and the points it reads, are the program's.
    slots, segments = facts["slots"], len(facts["lengths"])
    points_read = segments + slots - 1
    general = re.findall(r"n (?:control )?points (?:make|need) (?:[^.]*? = )?n ([-+]) (\d) "
                         r"(segments|knots)", flat)
    check(f"{page}: n points make n - {slots - 1} segments and need n + {slots} knots "
          f"({len(general)} found)", len(general) >= 2 and all(
              int(k) == (slots - 1 if what == "segments" else slots)
              and sign == ("-" if what == "segments" else "+") for sign, k, what in general),
          f"{general}")
    knots = re.search(r"need (\d+), from (-?\d+) to (\d+)", flat)
    check(f"{page}: the {points_read} points read need {points_read + slots} knots",
          knots is not None and int(knots.group(1)) == points_read + slots
          and int(knots.group(3)) - int(knots.group(2)) + 1 == points_read + slots,
          knots.group(0) if knots else "not found")
    made = re.search(r"(\w+) points make (\d) - (\d) = (\d) segments", flat)
    check(f"{page}: {points_read} points make {segments} segments", made is not None
          and made.groups()[1:] == (str(points_read), str(slots - 1), str(segments)),
          made.group(0) if made else "not found")

    keys = re.search(r"`\+` (\w+) L by (\w+) and `-` (\w+) it, never below (\d+)", flat)
    check(f"{page}: what + and - do", keys is not None and
          says_more(keys.group(1), facts["plus"] - facts["start"]) and keys.group(2) == "one"
          and says_more(keys.group(3), facts["minus"] - facts["start"])
          and int(keys.group(4)) == facts["floor"], keys.group(0) if keys else "not found")


def says_more(words, change):
    """Whether `words` describe a change of `change` in the level: more for +1, fewer for -1."""
    more = re.search(r"\b(more|raises|finer)\b", words) is not None
    fewer = re.search(r"\b(fewer|lowers|coarser)\b", words) is not None
    return (change == 1 and more and not fewer) or (change == -1 and fewer and not more)


def check_key_descriptions(where, plus, minus, facts):
    check(f"{where}: '+' gives one sample more", plus is not None and
          says_more(plus, facts["plus"] - facts["start"]), plus or "not found")
    floor = re.search(r"never (?:below|fewer than) (\d+)", minus or "")
    check(f"{where}: '-' gives one sample fewer, never below {facts['floor']}",
          minus is not None and says_more(minus, facts["minus"] - facts["start"])
          and floor is not None and int(floor.group(1)) == facts["floor"], minus or "not found")


def check_manual_page(facts):
    page = "packaging/bspline_viewer.1"
    text = run("groff", "-man", "-Tutf8", "-P-cbou", os.path.join(ROOT, page))
    keys = text[text.index("\nKEYS\n"):text.index("\nOPTIONS\n")]
    entries = dict(re.findall(r"^ {7}([+-])\s+(.*?)(?=^ {7}\S|\Z)", keys, re.M | re.S))
    check_key_descriptions(f"{page}'s KEYS", joined(entries.get("+", "")) or None,
                           joined(entries.get("-", "")) or None, facts)
    start = re.search(r"it starts at (\d+), so the curve is drawn through (\d+) vertices",
                      joined(text))
    check(f"{page}: it starts at {facts['start']}, with {vertex_count(facts, 20)} vertices",
          start is not None and int(start.group(1)) == facts["start"]
          and int(start.group(2)) == vertex_count(facts, int(start.group(1))))


def check_readme(facts):
    page = "README.md"
    text = read(page)
    row = dict(re.findall(r"^\| `([+-])` \| (.*) \|$", text, re.M))
    check_key_descriptions(f"{page}'s table of keys", row.get("+"), row.get("-"), facts)
    start = re.search(r"It starts at (\d+) samples per segment \((\d+) curve vertices\)",
                      joined(text))
    check(f"{page}: it starts at {facts['start']} samples, {vertex_count(facts, 20)} vertices",
          start is not None and int(start.group(1)) == facts["start"]
          and int(start.group(2)) == vertex_count(facts, int(start.group(1))))


def main():
    facts = program_facts(*sys.argv[1:3])
    check_explanation(facts)
    check_manual_page(facts)
    check_readme(facts)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
