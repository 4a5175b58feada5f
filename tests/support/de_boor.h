// A general-purpose B-spline evaluator, the way spline libraries evaluate any B-spline: de Boor's
// algorithm over a knot vector. The tests check the sampler against it; the benchmarks race it.
#pragma once

#include <vector>

#include "point3.h"

struct BSpline {
  int degree;
  std::vector<float> knots;    // points.size() + degree + 1 entries, non-decreasing
  std::vector<Point3> points;  // control points
};

// The viewer's curve as a general B-spline: the control points with each end repeated twice
// more (for four points P0 P0 P0 P1 P2 P3 P3 P3) over the uniform knots 0, 1, 2, ...: for n
// points n + 8 of them. Its domain is [3, n + 4], one unit per segment.
BSpline viewerCurveAsBSpline();

// The point at parameter u of `spline`, for u within its domain [knots[degree], knots[n + 1]].
Point3 deBoor(const BSpline& spline, float u);

// The viewer's vertex sequence computed by de Boor: L samples per unit of the domain, then the
// domain's end.
template <typename Emit>
void sampleWithDeBoor(const BSpline& spline, unsigned levelOfDetail, Emit&& emit) {
  const int first = spline.degree;
  const int last = static_cast<int>(spline.points.size());  // index of the domain's end knot
  for (int span = first; span < last; ++span) {
    for (unsigned j = 0; j < levelOfDetail; ++j) {
      const float t = static_cast<float>(j) / static_cast<float>(levelOfDetail);
      emit(deBoor(spline, spline.knots[span] + t));
    }
  }
  emit(deBoor(spline, spline.knots[last]));
}
