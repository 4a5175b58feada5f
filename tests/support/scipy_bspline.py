"""SciPy's B-spline as an oracle for the general evaluator (curve/bspline_evaluator.h).

Reads one case per line on standard input, as JSON: {"degree": p, "knots": [...],
"points": [[x, y, z], ...], "u": [...]}. Writes one line per case: "refused" where
scipy.interpolate.BSpline will not make the spline, else one "x y z" per u, or "outside" for
a u outside the domain [knots[p], knots[n]] (SciPy, not extrapolating, gives NaN there)."""
import json
import sys

import numpy
from scipy.interpolate import BSpline


def answer(case):
    try:
        spline = BSpline(numpy.array(case["knots"], dtype=float),
                         numpy.array(case["points"], dtype=float), case["degree"],
                         extrapolate=False)
    except ValueError:
        return "refused"
    values = []
    for u in case["u"]:
        point = spline(float(u))
        values.append("outside" if numpy.isnan(point).any()
                      else " ".join(repr(float(c)) for c in point))
    return " ".join(values) if values else "accepted"


for line in sys.stdin:
    if line.strip():
        print(answer(json.loads(line)), flush=True)
