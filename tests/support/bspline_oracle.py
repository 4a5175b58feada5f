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


def basis(i, degree, u):
    """Cox-de Boor: the weight of sequence entry i at u."""
    if degree == 0:
        return 1.0 if KNOTS[i] <= u < KNOTS[i + 1] else 0.0
    left = (u - KNOTS[i]) / (KNOTS[i + degree] - KNOTS[i]) * basis(i, degree - 1, u)
    right = ((KNOTS[i + degree + 1] - u) / (KNOTS[i + degree + 1] - KNOTS[i + 1])
             * basis(i + 1, degree - 1, u))
    return left + right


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
