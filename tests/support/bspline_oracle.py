"""An independent oracle for the docs page's live figures: the clamped curve computed as a
B-spline over its knot vector by the Cox-de Boor recursion, in double precision, from the four
control points written out here, not through the program's closed-form weights. Also the
largest gap between the polyline sampled at a level and the curve, probed finely."""
import math

POINTS = [(10.0, 10.0, 0.0), (5.0, 10.0, 2.0), (-5.0, 0.0, 0.0), (-10.0, 5.0, -2.0)]
# The eight-point sequence the curve reads (index into POINTS), and its uniform knots -3 .. 8.
SEQUENCE = [0, 0, 0, 1, 2, 3, 3, 3]
KNOTS = list(range(-3, 9))
SEGMENTS = 5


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


# The three ways a cubic over four points can reach its ends, as (point sequence, knots, the
# parameter range drawn): this program's end points repeated three times over uniform knots;
# the textbook's knots repeated four times at each end (a single Bezier segment); nothing
# repeated, uniform knots, the one span where four bumps overlap.
CLAMPINGS = {
    "end points repeated": (SEQUENCE, KNOTS, (0.0, 5.0)),
    "knots repeated": ([0, 1, 2, 3], [0, 0, 0, 0, 1, 1, 1, 1], (0.0, 1.0)),
    "nothing repeated": ([0, 1, 2, 3], list(range(8)), (3.0, 4.0)),
}


def curve_point(points, clamping, s):
    """The point at s (0 at the start to 1 at the end) of the curve over `points` with the
    named clamping, by Cox-de Boor over its knots."""
    sequence, knots, (start, end) = CLAMPINGS[clamping]
    u = min(start + s * (end - start), end - 1e-12)
    return tuple(sum(basis(i, 3, u, knots) * points[p][axis]
                     for i, p in enumerate(sequence)) for axis in range(3))


def place(u):
    """At u (0 to 5): the segment (1 to 5), t, and for the segment's four slots the control
    point each reads and its weight; then the point."""
    inside = min(u, SEGMENTS - 1e-12)  # u = 5 is the end of segment 5
    segment = min(int(math.floor(u)), SEGMENTS - 1)
    slots = [(SEQUENCE[segment + k], basis(segment + k, 3, inside)) for k in range(4)]
    point = tuple(sum(w * POINTS[p][axis] for p, w in slots) for axis in range(3))
    return segment + 1, u - segment, slots, point


def polyline(level):
    """The vertices at `level`: `level` steps in each segment, then the last point."""
    return [place(j / level)[3] for j in range(SEGMENTS * level)] + [POINTS[3]]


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
