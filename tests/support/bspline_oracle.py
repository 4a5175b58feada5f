"""An independent oracle for the docs page's live figures: the clamped curve computed as a
B-spline over its knot vector by the Cox-de Boor recursion, in double precision, from the
control points alone, not through the program's closed-form weights. The points are the ones
the program's facts list (docs/figures/data/facts.txt, which scripts/figures.sh writes from
curve_data), so that the oracle follows a change to the table. Also the largest gap between the
polyline sampled at a level and the curve, probed finely, and the vertex count at each level."""
import math
import pathlib

FACTS = pathlib.Path(__file__).resolve().parents[2] / "docs/figures/data/facts.txt"


def read_points(path=FACTS):
    """The control points the facts list, as "P0 x y z" lines, in order."""
    named = {}
    for line in path.read_text().splitlines():
        name, *values = line.split()
        if name[:1] == "P" and name[1:].isdigit() and len(values) == 3:
            named[int(name[1:])] = tuple(float(v) for v in values)
    return [named[k] for k in range(len(named))]


POINTS = read_points()
LAST = len(POINTS) - 1
# The sequence the curve reads (index into POINTS): each end point three times, the others
# once (for four points the eight of P0 P0 P0 P1 P2 P3 P3 P3), over the uniform knots -3, -2, ...
SEQUENCE = [0, 0] + list(range(len(POINTS))) + [LAST, LAST]
KNOTS = list(range(-3, len(SEQUENCE) + 1))
SEGMENTS = len(SEQUENCE) - 3


def basis(i, degree, u, knots=KNOTS):
    """Cox-de Boor: the weight of sequence entry i at u over `knots` (0/0 read as 0, where
    knots repeat)."""
    if degree == 0:
        return 1.0 if knots[i] <= u < knots[i + 1] else 0.0
    left = right = 0.0
    if knots[i + degree] > knots[i]:
        left = (u - knots[i]) / (knots[i + degree] - knots[i]) * basis(i, degree - 1, u, knots)
    if knots[i + degree + 1] > knots[i + 1]:
        right = ((knots[i + degree + 1] - u) / (knots[i + degree + 1] - knots[i + 1])
                 * basis(i + 1, degree - 1, u, knots))
    return left + right


# The three ways a cubic over the points can reach its ends, as (point sequence, knots, the
# parameter range drawn): this program's end points repeated three times over uniform knots;
# the textbook's knots repeated four times at each end (for four points a single Bezier
# segment); nothing repeated, uniform knots, the spans where four bumps overlap.
_INNER = len(POINTS) - 3  # the spans with four different points
CLAMPINGS = {
    "end points repeated": (SEQUENCE, KNOTS, (0.0, float(SEGMENTS))),
    "knots repeated": (list(range(len(POINTS))),
                       [0] * 4 + list(range(1, _INNER)) + [_INNER] * 4, (0.0, float(_INNER))),
    "nothing repeated": (list(range(len(POINTS))), list(range(len(POINTS) + 4)),
                         (3.0, float(len(POINTS)))),
}


def curve_point(points, clamping, s):
    """The point at s (0 at the start to 1 at the end) of the curve over `points` with the
    named clamping, by Cox-de Boor over its knots."""
    sequence, knots, (start, end) = CLAMPINGS[clamping]
    u = min(start + s * (end - start), end - 1e-12)
    return tuple(sum(basis(i, 3, u, knots) * points[p][axis]
                     for i, p in enumerate(sequence)) for axis in range(3))


def place(u):
    """At u (0 to SEGMENTS): the segment (from 1), t, and for the segment's four slots the
    control point each reads and its weight; then the point."""
    inside = min(u, SEGMENTS - 1e-12)  # u = SEGMENTS is the end of the last segment
    segment = min(int(math.floor(u)), SEGMENTS - 1)
    slots = [(SEQUENCE[segment + k], basis(segment + k, 3, inside)) for k in range(4)]
    point = tuple(sum(w * POINTS[p][axis] for p, w in slots) for axis in range(3))
    return segment + 1, u - segment, slots, point


def polyline(level):
    """The vertices at `level`: `level` steps in each segment, then the last point."""
    return [place(j / level)[3] for j in range(SEGMENTS * level)] + [POINTS[LAST]]


def vertex_count(level):
    """How many vertices the viewer draws at `level`: as many as the polyline has."""
    return len(polyline(level))


# The counts the browser tests expect at the levels they reach.
VERTICES = {level: vertex_count(level) for level in (2, 3, 19, 20, 21)}
# Said when a browser test that pins the shipped curve fails (the lab's and the playground's).
PINNED = ("(this test pins the shipped control points; after a change to the table in "
          "curve/control_points.h, pytest -m 'not shipped_curve' runs the tests that hold for "
          "any table)")


def distance_to_piece(p, a, b):
    ab = [b[i] - a[i] for i in range(3)]
    ap = [p[i] - a[i] for i in range(3)]
    length2 = sum(v * v for v in ab)
    s = max(0.0, min(1.0, sum(ap[i] * ab[i] for i in range(3)) / length2)) if length2 else 0.0
    return math.dist(p, [a[i] + s * ab[i] for i in range(3)])


def largest_gap(level, probes=200):
    vertices = polyline(level)
    largest = 0.0
    for piece in range(len(vertices) - 1):
        for k in range(1, probes):
            u = (piece + k / probes) / level
            largest = max(largest, distance_to_piece(place(u)[3], vertices[piece],
                                                     vertices[piece + 1]))
    return largest
