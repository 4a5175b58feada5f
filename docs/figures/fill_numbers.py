#!/usr/bin/env python3
"""Writes docs/how-it-works.md from docs/how-it-works.md.in, with each {{name}} replaced by the
number the program computed for it, read from what curve_data and viewer_facts printed into the
figures' data folder (facts.txt, viewer-facts.txt, error.dat, average.dat, compare.dat,
join.dat, curve.dat, joingap.dat, weights.dat, degrees.dat, repeated.dat). So the page's numbers
are written once, by the program, and CI compares the page with what this writes, as it does the
figures' data. {{name|word}} writes a small count as a word ("eight"), {{name|Word}}
capitalised, {{name|nth}} as "fifth", {{name|s}} the "s" of a plural after that count (none
for 1).
The counts of points, segments and vertices are the program's behaviour: the points its table
holds, the vertices its sampler emitted at each level (and curveVertexCount must agree). A
template is refused, before anything is written, when it types a number the program has (see
typed_numbers), when a placeholder's name says another level, row or column than the text
around it (misnamed), or when a table of the points or segments leaves one out (unlisted).
Usage: fill_numbers.py TEMPLATE DATA_DIR OUTPUT ASKED_GAP   (the gap a question on the page asks
the reader to get below, which the error plot marks too)
Run by scripts/figures.sh."""
import fractions
import math
import os
import re
import sys

template, data, output, asked_gap = sys.argv[1:5]


def read(name):
    with open(os.path.join(data, name), encoding="utf-8") as f:
        return f.read()


def lines(name):
    return [line.split() for line in read(name).split("\n\n\n")[0].splitlines()
            if line.strip() and not line.startswith("#")]


def exact(value, largest_denominator=48):
    """A printed number as the fraction it is: "4/3", "-2", "0"."""
    return fractions.Fraction(float(value)).limit_denominator(largest_denominator)


def sixths(value):
    """A weight as the page writes the weights: in sixths, "4/6", or a whole number, "0"."""
    return str(value) if value.denominator == 1 else f"{value * 6}/6"


def listed(items, last=" and "):
    """ "a, b and c" """
    items = [str(item) for item in items]
    return ", ".join(items[:-1]) + last + items[-1] if len(items) > 1 else items[0]


def span(numbers):
    """Segment numbers as the page says them: "2 to 5", "4 and 5", "1"."""
    if len(numbers) > 2 and numbers == list(range(numbers[0], numbers[-1] + 1)):
        return f"{numbers[0]} to {numbers[-1]}"
    return listed(numbers)


def terms(coefficients):
    """A sum such as "10 + 115 - 115 - 10"."""
    text = str(coefficients[0])
    for value in coefficients[1:]:
        text += f" - {-value}" if value < 0 else f" + {value}"
    return text


def decimal(value):
    """To three decimals, without trailing zeros: "5.104", "0"."""
    text = f"{float(value):.3f}".rstrip("0").rstrip(".")
    return "0" if text == "-0" else text


WORDS = "zero one two three four five six seven eight nine ten eleven twelve".split()
NTH = "zeroth first second third fourth fifth sixth seventh eighth ninth tenth eleventh".split()


def average(weights, indices):
    """The weighted average of the points at `indices`, as the page writes one: "P0",
    "(5·P0 + P1) / 6"."""
    total = {}
    for weight, index in zip(weights, indices):
        total[index] = total.get(index, 0) + weight
    parts = [(index, weight) for index, weight in sorted(total.items()) if weight]
    if len(parts) == 1 and parts[0][1] == 1:
        return f"P{parts[0][0]}"
    denominator = math.lcm(*(weight.denominator for _, weight in parts))
    terms_ = " + ".join(("" if weight * denominator == 1 else f"{weight * denominator}·") + f"P{i}"
                        for i, weight in parts)
    return f"({terms_}) / {denominator}"


facts = {row[0]: row[1:] for row in lines("facts.txt")}
viewer = {row[0]: row[1:] for row in lines("viewer-facts.txt")}
lengths = facts["lengths"]


def by_level(values):
    """ "2 11 3 16 ..." as {2: 11, 3: 16, ...}"""
    return {int(level): int(count) for level, count in zip(values[::2], values[1::2])}


# The vertices are those the sampler emitted, counted; curveVertexCount, which the viewer's
# status and buffers use, must say the same, or the page would teach one count and show another.
vertices = by_level(facts["emitted"])
if by_level(facts["vertices"]) != vertices:
    sys.exit(f"{data}/facts.txt: curveVertexCount gives {by_level(facts['vertices'])}, but the "
             f"sampler emits {vertices}")
gaps = {int(level): float(gap) for level, gap in lines("error.dat")}
asked = float(asked_gap)
below = min(level for level, gap in gaps.items() if gap < asked)
names = [name for name in facts if re.fullmatch(r"P\d+", name)]  # the control points, in order
points = [[int(exact(v)) for v in facts[name]] for name in names]
# Each segment adds one vertex per sample: the segments are the sampler's, and every list of
# segments curve_data printed must hold that many.
segments = vertices[3] - vertices[2]
read_lists = sorted(int(name[6:]) for name in facts if re.fullmatch(r"reads-\d+", name))
if not len(lengths) == len(read_lists) == segments == len(names) + 1:
    sys.exit(f"{data}/facts.txt: the sampler emits {segments} segments, for {len(names)} points; "
             f"curve_data measures {len(lengths)} and reads {len(read_lists)}")
reads = [[int(i) for i in facts[f"reads-{w}"]] for w in range(1, segments + 1)]
per_segment = len(reads[0])
# The textbook clamps the same points by repeating its end knots: the spans between them.
textbook_spans = len(points) - per_segment + 1
sequence = reads[0] + [read_[-1] for read_ in reads[1:]]  # the points read, one after another
copies = sequence.count(0)
first_knot, last_knot = (int(k) for k in facts["knots"])
shape = {name: [exact(v, 12) for v in facts[name]] for name in
         ("value-0", "value-1", "slope-0", "slope-1", "bend-0", "bend-1")}
for what in ("value", "slope", "bend"):
    # What makes the joins invisible: at t = 1, each is the t = 0 one moved one slot on.
    assert shape[f"{what}-1"] == [0] + shape[f"{what}-0"][:-1], what
per_level = vertices[3] - vertices[2]
closing = vertices[2] - 2 * per_level
middle = [exact(v) for v in facts["middle"][:per_segment]]
over = math.lcm(*(w.denominator for w in middle))
sums = [[int(w * over) * p[axis] for w, p in zip(middle, points)] for axis in range(3)]
for total, printed in zip(sums, facts["middle"][per_segment:]):
    assert abs(sum(total) / over - float(printed)) < 1e-5, (total, printed)


def without(point):
    """The segments that do not read `point`, and the points they read."""
    segs = [w + 1 for w, read_ in enumerate(reads) if point not in read_]
    seen = sorted({i for w in segs for i in reads[w - 1]})
    return span(segs), listed(f"P{i}" for i in seen)


def repeats():
    """ "P0 three times, P1, P2 and P3 three times" """
    runs = []
    for index in sequence:
        if runs and runs[-1][0] == index:
            runs[-1][1] += 1
        else:
            runs.append([index, 1])
    return listed(f"P{i}" + ("" if n == 1 else f" {WORDS[n]} times") for i, n in runs)


place = read("average.dat").splitlines()[0]
worked_segment, worked_t = re.fullmatch(r"# segment (\d+), t = ([\d.]+):.*", place).groups()
joined = re.findall(r"^# segment (\d+), t", read("join.dat"), re.M)
longest = max(range(segments), key=lambda w: float(lengths[w]))
shortest = min(range(segments), key=lambda w: float(lengths[w]))
start, floor = int(viewer["start"][0]), int(viewer["floor"][0])
float_bits, significand = (int(v) for v in facts["float"])
code_first = 1 - copies  # the code's first segment reads the indices from there

# Segment 1 at the start-up level, t = 0 .. 1: how far its first and last tenth of t carry it.
first_segment = [[float(v) for v in row] for row in lines("curve.dat")]
tenth = (len(first_segment) - 1) // 10
joins = [(h, float(distance)) for h, distance in lines("joingap.dat")]
# b0 over the first two steps of t, as printed: its slope over each by rise over run, rounded as
# the page shows it, so that the reader's own sums give the page's bend.
steps = lines("weights.dat")[:3]  # t, b0, b1, b2, b3
step = float(steps[1][0])
b0_slopes = [round((float(b[1]) - float(a[1])) / step, 4) for a, b in zip(steps, steps[1:])]

# The degree and a repeated knot, as the general evaluator (the lab's) draws them.
degree_segments = {int(d): n for d, n in
                   re.findall(r"^# degree (\d+): (\d+) segments", read("degrees.dat"), re.M)}
repeated = [[line.split() for line in block.splitlines() if line.strip() and line[0] != "#"]
            for block in read("repeated.dat").split("\n\n\n")]
repeated_knot = decimal(repeated[4][0][0])  # the knot's place, then the point passed through
through = repeated[5][0][0]
numbers = {
    # The control points, and how the segments read them.
    **{f"{name} {axis}": str(points[i][k])
       for i, name in enumerate(names) for k, axis in enumerate("xyz")},
    "control points": str(len(points)),
    "last index": str(len(points) - 1),
    "last point": names[-1],
    # What the window shows in the plane z = 0: its corners, bottom left first, anticlockwise.
    "window reach": listed([f"({x}, {y})"
                            for x, y in zip(viewer["reach"][::2], viewer["reach"][1::2])]),
    "points named": f"{names[0]} to {names[-1]}",
    "segments named": span(list(range(1, segments + 1))),
    "points per segment": str(per_segment),
    "overlap": str(per_segment - 1),
    "segments of P0 to P3": str(len(points) - per_segment + 1),
    "segments for n": f"n - {per_segment - 1}",
    "segments": str(segments),
    "points read": str(len(sequence)),
    "sequence": " ".join(f"P{i}" for i in sequence),
    "repeats": repeats(),
    "copies": str(copies),
    "extra copies": str(copies - 1),
    "code first segment": str(code_first),
    "code last segment": str(code_first + segments - 1),
    **{f"reads {w + 1}": " | ".join(f"P{i}" for i in read_) for w, read_ in enumerate(reads)},
    **{f"from {w + 1}": average(shape["value-0"], read_) for w, read_ in enumerate(reads)},
    **{f"to {w + 1}": average(shape["value-1"], read_) for w, read_ in enumerate(reads)},
    "segment of P0 to P3": str(reads.index(list(range(per_segment))) + 1),
    "start of P0 to P3": average(shape["value-0"], range(per_segment)),
    "end of P0 to P3": average(shape["value-1"], range(per_segment)),
    "segments with P2": span([w + 1 for w, read_ in enumerate(reads) if 2 in read_]),
    "segments without P2": without(2)[0],
    "segments without P2 count": str(len([r for r in reads if 2 not in r])),
    "points of segments without P2": without(2)[1],
    "segments without P0": without(0)[0],
    "points of segments without P0": without(0)[1],
    # The weights.
    **{f"{what} row {t}": " | ".join(str(v) if what != "value" else sixths(v)
                                     for v in shape[f"{what}-{t}"])
       for what in ("value", "slope", "bend") for t in (0, 1)},
    "weights at 0": ", ".join(sixths(v) for v in shape["value-0"]),
    "weights at 1": ", ".join(sixths(v) for v in shape["value-1"]),
    "weights at 0 listed": listed(sixths(v) for v in shape["value-0"]),
    "start weights of A to C": " + ".join(sixths(v) for v in shape["value-0"][:copies]),
    "b0 at 0": sixths(shape["value-0"][0]),
    "b1 at 0": sixths(shape["value-0"][1]),
    **{f"b0 step {i}": row[1] for i, row in enumerate(steps)},
    **{f"t step {i}": row[0] for i, row in enumerate(steps)},
    **{f"b0 slope {i + 1}": f"{slope:.4f}" for i, slope in enumerate(b0_slopes)},
    "b0 slope change": f"{b0_slopes[1] - b0_slopes[0]:.4f}",
    "b0 bend estimate": f"{(b0_slopes[1] - b0_slopes[0]) / step:.2f}",
    "b0 slope at 0": str(shape["slope-0"][0]),
    "b0 bend at 0": str(shape["bend-0"][0]),
    "middle weights": listed(middle),
    "middle sums": "(" + ", ".join(f"({terms(s)}) / {over}" for s in sums) + ")",
    "middle point": "(" + ", ".join(str(sum(s) // over) if sum(s) % over == 0
                                    else f"{sum(s)}/{over}" for s in sums) + ")",
    "middle point about": "(" + ", ".join(decimal(v) for v in facts["middle"][per_segment:]) + ")",
    "weighted place": " + ".join(f"{float(row[-1]):.3f}·{names[int(row[0])]}"
                                 for row in lines("average.dat")),
    "worked segment": worked_segment,
    "worked t": worked_t,
    "join first": joined[0],
    "join second": joined[1],
    # The knots.
    "knots of a bump": str(per_segment + 1),
    "knots for n": f"n + {per_segment}",
    "knots": str(last_knot - first_knot + 1),
    "first knot": str(first_knot),
    "last knot": str(last_knot),
    # The curve itself runs from u = 0 to u = segments: the outer knots lie beyond.
    "last outer knot at the start": "-1",
    "first outer knot at the end": str(segments + 1),
    "last join knot": str(segments - 1),
    "textbook knot count": str(len(points) + per_segment),
    # Each end knot degree + 1 times, the knots between counting up by one.
    "textbook knots": " ".join(["0"] * per_segment + [str(k) for k in range(1, textbook_spans)]
                               + [str(textbook_spans)] * per_segment),
    "textbook spans": str(textbook_spans),
    "textbook distance": f"{float(read('compare.dat').split()[-1]):.2f}",
    # The degree and repeated knots.
    **{f"segments at degree {d}": n for d, n in degree_segments.items()},
    "repeated knot": repeated_knot,
    "point through": through,
    # The shape: lengths and z.
    "lengths": listed(lengths),
    **{f"length {i + 1}": length for i, length in enumerate(lengths)},
    "longest segment": str(longest + 1),
    "longest length": lengths[longest],
    "shortest segment": str(shortest + 1),
    "shortest length": lengths[shortest],
    "z lowest": str(exact(facts["z"][0])),
    "z highest": str(exact(facts["z"][1])),
    # The level of detail and the vertices.
    "vertex count": f"{per_level}L + {closing}",
    "vertices for n": f"(n - {per_segment - 1})·L + {closing}",
    **{f"vertices {level}": str(count) for level, count in vertices.items()},
    "vertices at 1": str(per_level + closing),
    "vertices per step": str(per_level),
    "start level": str(start),
    "vertices at start": str(vertices[start]),
    "floor": str(floor),
    "level bits": str(int(viewer["ceiling"][0]).bit_length()),
    "level ceiling": f"{int(viewer['ceiling'][0]):,}",
    "float bits": str(float_bits),
    "float digits": str(round(significand * math.log10(2))),
    # The largest gap between the drawn lines and the curve.
    **{f"gap {level}": f"{gap:.3f}" for level, gap in gaps.items()},
    "largest level": str(max(gaps)),
    "asked gap": asked_gap,
    "first level below the asked gap": str(below),
    "level before it": str(below - 1),
    "gap before it": f"{gaps[below - 1]:.3f}",
    "gap there": f"{gaps[below]:.3f}",
    # The window and the camera.
    "window": " × ".join(viewer["window"]),
    "camera": "(" + ", ".join(viewer["camera"]) + ")",
    "view angle": viewer["view-angle"][0],
    "point size": viewer["point-size"][0],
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


def fill(match):
    name, _, form = match.group(1).partition("|")
    if name not in numbers:
        sys.exit(f"{template}: no number for {name!r}")
    value = numbers[name]
    if form in ("word", "Word"):
        value = WORDS[int(value)]
        value = value.capitalize() if form == "Word" else value
    elif form == "nth":
        value = NTH[int(value)]
    elif form == "s":  # the plural's ending of the word before, for this count
        value = "" if int(value) == 1 else "s"
    elif form:
        sys.exit(f"{template}: {{{{{match.group(1)}}}}}: no form {form!r}")
    return value


def typed_numbers(text):
    """The numbers typed into the template's text, which would no longer follow the program:
    every decimal on the page; every count in figures of knots, segments, vertices or points;
    every count for n points (n - 3; n - 1, "the others", is no count of the curve's); every
    count of samples L ("5L", "L + 1"); a table's cell that is a whole number, but for a row's
    name; and the number after the words that quote the floor or the start-up level. The
    indices of names (P2, b0, segment 1), the levels the text picks (L = 5) and the
    arithmetic's own numbers are no number of the program's."""
    text = re.sub(r"\{\{[^}]*\}\}", "{}", re.sub(r"\([^)]*\.webp\)", "", text))
    typed = re.findall(r"(?<![\w.])\d*\.\d+\b|\bn [-+] (?!1\b)\d+|"
                       r"(?<![-+] )\b\d+ (?:knots|segments|vertices|points)\b|"
                       r"\b\d+ ?[·×]? ?L\b|\bL ?\+ ?\d+\b|"
                       r"\b(?:never (?:below|under|fewer than|less than)|floor of|down to|"
                       r"start-up level of|level starts at) \d+\b", text)
    for row in re.findall(r"^\|(.*)\|$", text, re.M):
        typed += [cell.strip() for cell in row.split("|")[1:]
                  if re.fullmatch(r"\s*[-+]?\d+\s*", cell)]
    return typed


def misnamed(text):
    """The placeholders whose name says another thing than the text around them: a number for a
    level of detail beside another level (the gap at L = 5 filled from the one at L = 20, two
    levels' vertex counts swapped), and in a table, a placeholder for another row (P3's x in
    P2's row) or another column (P2's y under x)."""
    wrong = []
    # Sentences (a figure's caption is one), each cut into clauses at commas, colons and "and".
    for sentence in re.split(r"(?<=[.;!?])\s|\n\s*\n|[\[\]]", text):
        clauses = re.split(r"[,:]|\band\b", sentence)
        before = []  # the levels named in the sentence so far
        for clause in clauses:
            named = [(m.start(), int(m.group(1)))
                     for m in re.finditer(r"\b(?:L = |level )(\d+)\b", clause)]
            for m in re.finditer(r"\{\{((?:gap|vertices)(?: at)? (\d+)\b[^}|]*)(?:\|\w+)?\}\}",
                                 clause):
                # The level it is quoted for: the first named after it in its clause ("{{gap 5}}
                # at L = 5"), else the last before it there, else the last in the sentence so far.
                after = [level for at, level in named if at > m.start()]
                prior = [level for at, level in named if at < m.start()]
                level = (after or prior[-1:] or before[-1:] or [None])[0]
                if level != int(m.group(2)):
                    wrong.append(f"{{{{{m.group(1)}}}}} at "
                                 + (f"L = {level}" if level else "no level named"))
            before += [level for _, level in named]
    # Tables: the header's column names, then each row's name and cells.
    for table in re.findall(r"(?:^\|.*\|\n)+", text, re.M):
        rows = [[cell.strip() for cell in row.strip()[1:-1].split("|")] for row in
                table.splitlines() if not re.fullmatch(r"[|\s:-]+", row)]
        header = rows[0]
        row_words = {word for row in rows[1:] for word in re.findall(r"\w+", row[0])}
        for row in rows[1:]:
            for column, cell in enumerate(row[1:], 1):
                for name in re.findall(r"\{\{([^}|]*)", cell):
                    words = name.split()
                    # The indices (P2, 1) and rows (value, slope) it names are its row's (or,
                    # in a table whose columns are numbered, its column's); the columns it
                    # names, its own.
                    own = re.findall(r"\w+", row[0])
                    if len(row) == len(header):
                        own += re.findall(r"\w+", header[column])
                    other_rows = [w for w in words if w not in own
                                  and (re.fullmatch(r"P?\d+", w) or w in row_words)]
                    other_columns = [w for w in words if w in header[1:] and len(row) == len(header)
                                     and w != header[column]]
                    if other_rows or other_columns:
                        wrong.append(f"{{{{{name}}}}} in the row {row[0]!r}, column "
                                     f"{header[column] if len(row) == len(header) else column!r}")
    return wrong


def unlisted(text):
    """The points and segments a table lists, if any, must be all the program has: a learner's
    fifth point, or sixth segment, must not drop out of the page unseen."""
    used = set(re.findall(r"\{\{([^}|]*)", text))
    families = {f"P# {axis}": [f"{name} {axis}" for name in names] for axis in "xyz"}
    families.update({f"{what} #": [f"{what} {w}" for w in range(1, segments + 1)]
                     for what in ("reads", "from", "to")})
    return [f"{family}: {sorted(set(members) - used)}" for family, members in families.items()
            if used & set(members) and set(members) - used]


def expand_rows(text):
    """A table row named "P#" stands for one row per control point, one named "#" for one row
    per segment: a point added to the table gets its rows without an edit to the page."""
    def rows(match):
        row = match.group(0)
        mark = match.group(1)
        each = names if mark == "P#" else [str(w) for w in range(1, segments + 1)]
        return "".join(row.replace(mark, name) for name in each)
    return re.sub(r"^\| (P?#) \|.*\n", rows, text, flags=re.M)


with open(template, encoding="utf-8") as f:
    text = expand_rows(f.read())
for problem, found in (("typed numbers", typed_numbers(text)), ("misnamed", misnamed(text)),
                       ("not all on the page", unlisted(text))):
    if found:
        sys.exit(f"{template}: {problem} {found}: write each as the {{{{name}}}} it stands for")
with open(output, "w", encoding="utf-8") as f:
    f.write(re.sub(r"\{\{([^}]*)\}\}", fill, text))
