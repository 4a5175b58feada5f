// A general B-spline evaluator: any degree, any non-decreasing knot vector, any number of
// control points, by de Boor's algorithm. The docs page's lab draws with it; the program's own
// curve is drawn by bspline_sampler.h, which does not use this.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "point3.h"

// A B-spline of `degree` over `points`, with points.size() + degree + 1 knots. Its domain, the
// parameters where degree + 1 basis functions overlap, is [knots[degree], knots[points.size()]].
struct GeneralSpline {
  int degree = 3;
  std::vector<double> knots;
  std::vector<Point3> points;
};

// Why a spline or a parameter is refused. Nothing is evaluated from a refused spline.
enum class SplineError {
  none = 0,
  degreeOutOfRange,        // below 0 or above largestSplineDegree
  tooFewPoints,            // fewer than degree + 1
  wrongKnotCount,          // not points + degree + 1
  knotNotFinite,           // NaN or infinite
  knotsOutOfOrder,         // a knot below the one before it
  emptyDomain,             // knots[degree] == knots[points]: no span to evaluate in
  parameterOutsideDomain,  // u below or above the domain, or NaN
};

// The largest degree accepted: far above what a drawing needs, and it bounds the work per point.
constexpr int largestSplineDegree = 32;

// One short sentence for the error, for a reader.
const char* splineErrorMessage(SplineError error);

// Checks everything about the spline that evaluation relies on.
SplineError checkSpline(const GeneralSpline& spline);

// The domain's two ends. Valid only for a spline checkSpline accepts.
double domainStart(const GeneralSpline& spline);
double domainEnd(const GeneralSpline& spline);

// The knot span u lies in: k with knots[k] <= u < knots[k + 1], degree <= k < points.size();
// at the domain's very end, the last non-empty span (the curve is closed there, not cut off).
SplineError findSpan(const GeneralSpline& spline, double u, std::size_t& span);

// The point at u.
SplineError evaluateSpline(const GeneralSpline& spline, double u, Point3& point);

// De Boor's construction at u, every round kept: round 0 is the degree + 1 control points
// points[span - degree .. span]; round r has degree + 1 - r points, each interpolated between
// two neighbours of round r - 1; the last round's one point is the curve's point.
struct DeBoorConstruction {
  std::size_t span = 0;
  int degree = 0;
  std::vector<Point3> rounds;  // round 0 first; (degree + 1)(degree + 2) / 2 points in all

  // Where round r starts in `rounds`, and its point i.
  std::size_t roundStart(int r) const;
  const Point3& at(int r, int i) const {
    return rounds[roundStart(r) + static_cast<std::size_t>(i)];
  }
};
SplineError deBoorConstruction(const GeneralSpline& spline, double u, DeBoorConstruction& out);

// The weight of every control point at u: points.size() values, degree + 1 of them (those of
// points span - degree .. span) possibly non-zero, adding up to 1.
SplineError basisWeights(const GeneralSpline& spline, double u, std::vector<double>& weights);

// How the ends of a curve over `points` are made, as a knot vector and the sequence of points
// the spline reads:
//   endPointsRepeated: this program's way: each end point read `degree` times, over uniform
//                      knots -degree, ..., -1, 0, 1, ... (u = 0 where the curve starts, as the
//                      uniform presets all have it); the curve starts and ends on the end
//                      points;
//   knotsRepeated:     the textbook's: the end knots repeated degree + 1 times, the inner ones
//                      uniform; also starts and ends on the end points;
//   nothingRepeated:   uniform knots, each point once; the curve starts and ends near, not on,
//                      the end points;
//   closed:            the first `degree` points read again after the last, over uniform knots;
//                      a closed loop, as smooth at its seam as anywhere.
enum class KnotPreset { endPointsRepeated = 0, knotsRepeated = 1, nothingRepeated = 2, closed = 3 };

// The spline over `points` with `preset`; checkSpline says whether it can be drawn (too few
// points for the degree, say).
GeneralSpline splineWithPreset(const std::vector<Point3>& points, int degree, KnotPreset preset);

// How many spans of the domain have a length: the curve's segments.
std::size_t segmentCount(const GeneralSpline& spline);

// Samples the curve as the program samples its own: `levelOfDetail` points evenly spaced in each
// segment, from its start, then the domain's end; segmentCount * levelOfDetail + 1 points in
// all. Returns how many were emitted, 0 for a refused spline or a level below 1.
template <typename Emit>
std::size_t sampleSpline(const GeneralSpline& spline, std::uint32_t levelOfDetail, Emit&& emit) {
  if (checkSpline(spline) != SplineError::none || levelOfDetail < 1) {
    return 0;
  }
  std::size_t count = 0;
  Point3 p{};
  const std::size_t last = spline.points.size();
  for (auto k = static_cast<std::size_t>(spline.degree); k < last; ++k) {
    const double a = spline.knots[k];
    const double b = spline.knots[k + 1];
    if (!(b > a)) {
      continue;
    }
    for (std::uint32_t j = 0; j < levelOfDetail; ++j) {
      evaluateSpline(spline, a + (b - a) * j / levelOfDetail, p);
      emit(p);
      ++count;
    }
  }
  evaluateSpline(spline, domainEnd(spline), p);
  emit(p);
  return count + 1;
}
