// De Boor's algorithm over any knot vector, with its checks, and the four ways of making ends.
#include "bspline_evaluator.h"

#include <algorithm>
#include <cmath>

const char* splineErrorMessage(SplineError error) {
  switch (error) {
    case SplineError::none:
      return "no error";
    case SplineError::degreeOutOfRange:
      return "the degree must be between 0 and 32";
    case SplineError::tooFewPoints:
      return "too few points for the degree: a curve of degree p needs at least p + 1 points";
    case SplineError::wrongKnotCount:
      return "the knot vector must have as many knots as points plus degree plus one";
    case SplineError::knotNotFinite:
      return "every knot must be a finite number";
    case SplineError::knotsOutOfOrder:
      return "the knots must not decrease";
    case SplineError::emptyDomain:
      return "the knots leave the curve no span to be drawn over";
    case SplineError::parameterOutsideDomain:
      return "u is outside the curve's range of knots";
  }
  return "unknown error";
}

SplineError checkSpline(const GeneralSpline& spline) {
  const int p = spline.degree;
  if (p < 0 || p > largestSplineDegree) {
    return SplineError::degreeOutOfRange;
  }
  const std::size_t n = spline.points.size();
  if (n < static_cast<std::size_t>(p) + 1) {
    return SplineError::tooFewPoints;
  }
  if (spline.knots.size() != n + static_cast<std::size_t>(p) + 1) {
    return SplineError::wrongKnotCount;
  }
  for (std::size_t i = 0; i < spline.knots.size(); ++i) {
    if (!std::isfinite(spline.knots[i])) {
      return SplineError::knotNotFinite;
    }
    if (i > 0 && spline.knots[i] < spline.knots[i - 1]) {
      return SplineError::knotsOutOfOrder;
    }
  }
  if (!(spline.knots[n] > spline.knots[static_cast<std::size_t>(p)])) {
    return SplineError::emptyDomain;
  }
  return SplineError::none;
}

double domainStart(const GeneralSpline& spline) {
  return spline.knots[static_cast<std::size_t>(spline.degree)];
}

double domainEnd(const GeneralSpline& spline) {
  return spline.knots[spline.points.size()];
}

SplineError findSpan(const GeneralSpline& spline, double u, std::size_t& span) {
  const SplineError error = checkSpline(spline);
  if (error != SplineError::none) {
    return error;
  }
  // Written so that NaN, which compares false with everything, is refused too.
  if (!(u >= domainStart(spline) && u <= domainEnd(spline))) {
    return SplineError::parameterOutsideDomain;
  }
  const auto first = spline.knots.begin() + spline.degree + 1;
  const auto last = spline.knots.begin() + static_cast<std::ptrdiff_t>(spline.points.size());
  // The first knot above u, within knots[degree + 1 .. n - 1]; the span ends there. At the
  // domain's end no inner knot is above u, and the last span whose knots differ is taken.
  auto above = std::upper_bound(first, last, u);
  std::size_t k = static_cast<std::size_t>(above - spline.knots.begin()) - 1;
  while (!(spline.knots[k + 1] > spline.knots[k])) {
    --k;  // stops by the domain's own start: checkSpline found it shorter than its end
  }
  span = k;
  return SplineError::none;
}

namespace {

Point3 mix(const Point3& a, const Point3& b, double alpha) {
  const auto lerp = [alpha](float s, float t) {
    return static_cast<float>((1.0 - alpha) * s + alpha * t);
  };
  return {lerp(a.x, b.x), lerp(a.y, b.y), lerp(a.z, b.z)};
}

// The interpolation weight of round r's point at slot j (round r - 1's points j - 1 and j, in
// the span's own numbering from span - degree).
double alphaAt(const GeneralSpline& spline, std::size_t span, int r, int j, double u) {
  const std::size_t i =
      span - static_cast<std::size_t>(spline.degree) + static_cast<std::size_t>(j);
  const double left = spline.knots[i];
  const double right = spline.knots[i + static_cast<std::size_t>(spline.degree + 1 - r)];
  return (u - left) / (right - left);  // right > left: the span lies between them
}

}  // namespace

std::size_t DeBoorConstruction::roundStart(int r) const {
  // Rounds 0 .. r - 1 hold (degree + 1) + degree + ... + (degree + 2 - r) points.
  const auto rr = static_cast<std::size_t>(r);
  const auto width = static_cast<std::size_t>(degree) + 1;
  return rr * width - rr * (rr - 1) / 2;
}

SplineError deBoorConstruction(const GeneralSpline& spline, double u, DeBoorConstruction& out) {
  std::size_t span = 0;
  const SplineError error = findSpan(spline, u, span);
  if (error != SplineError::none) {
    return error;
  }
  const int p = spline.degree;
  out.span = span;
  out.degree = p;
  out.rounds.clear();
  for (int j = 0; j <= p; ++j) {
    out.rounds.push_back(
        spline.points[span - static_cast<std::size_t>(p) + static_cast<std::size_t>(j)]);
  }
  for (int r = 1; r <= p; ++r) {
    const std::size_t previous = out.roundStart(r - 1);
    // Round r - 1 has p + 2 - r points; round r's point i mixes its points i and i + 1, the
    // slot j = i + r in the span's numbering.
    for (int i = 0; i <= p - r; ++i) {
      const double alpha = alphaAt(spline, span, r, i + r, u);
      const Point3 a = out.rounds[previous + static_cast<std::size_t>(i)];
      const Point3 b = out.rounds[previous + static_cast<std::size_t>(i) + 1];
      out.rounds.push_back(mix(a, b, alpha));
    }
  }
  return SplineError::none;
}

SplineError evaluateSpline(const GeneralSpline& spline, double u, Point3& point) {
  std::size_t span = 0;
  const SplineError error = findSpan(spline, u, span);
  if (error != SplineError::none) {
    return error;
  }
  // The same rounds as deBoorConstruction, in place: slot j holds round r's point j - r.
  const int p = spline.degree;
  Point3 d[largestSplineDegree + 1]{};
  for (int j = 0; j <= p; ++j) {
    d[j] = spline.points[span - static_cast<std::size_t>(p) + static_cast<std::size_t>(j)];
  }
  for (int r = 1; r <= p; ++r) {
    for (int j = p; j >= r; --j) {
      d[j] = mix(d[j - 1], d[j], alphaAt(spline, span, r, j, u));
    }
  }
  point = d[p];
  return SplineError::none;
}

SplineError basisWeights(const GeneralSpline& spline, double u, std::vector<double>& weights) {
  std::size_t span = 0;
  const SplineError error = findSpan(spline, u, span);
  if (error != SplineError::none) {
    return error;
  }
  // The non-zero basis functions of each degree up to p on the span, built up from degree 0's
  // single 1 by the Cox-de Boor recurrence; n[j] is that of point span - degree + j.
  const int p = spline.degree;
  const std::vector<double>& t = spline.knots;
  double n[largestSplineDegree + 1] = {1.0};
  double left[largestSplineDegree + 1]{};
  double right[largestSplineDegree + 1]{};
  for (int d = 1; d <= p; ++d) {
    left[d] = u - t[span + 1 - static_cast<std::size_t>(d)];
    right[d] = t[span + static_cast<std::size_t>(d)] - u;
    double carried = 0.0;
    for (int r = 0; r < d; ++r) {
      const double share = n[r] / (right[r + 1] + left[d - r]);
      n[r] = carried + right[r + 1] * share;
      carried = left[d - r] * share;
    }
    n[d] = carried;
  }
  weights.assign(spline.points.size(), 0.0);
  for (int j = 0; j <= p; ++j) {
    weights[span - static_cast<std::size_t>(p) + static_cast<std::size_t>(j)] = n[j];
  }
  return SplineError::none;
}

GeneralSpline splineWithPreset(const std::vector<Point3>& points, int degree, KnotPreset preset) {
  GeneralSpline spline;
  spline.degree = degree;
  if (degree < 0 || degree > largestSplineDegree || points.empty()) {
    spline.points = points;  // refused by checkSpline, as it stands
    return spline;
  }
  const auto p = static_cast<std::size_t>(degree);
  switch (preset) {
    case KnotPreset::endPointsRepeated:
      // Each end read `degree` times in all: degree - 1 more copies, none for a polygon.
      spline.points.assign(p > 0 ? p - 1 : 0, points.front());
      spline.points.insert(spline.points.end(), points.begin(), points.end());
      spline.points.insert(spline.points.end(), p > 0 ? p - 1 : 0, points.back());
      break;
    case KnotPreset::closed:
      spline.points = points;
      for (std::size_t j = 0; j < p; ++j) {
        spline.points.push_back(points[j % points.size()]);
      }
      break;
    case KnotPreset::knotsRepeated:
    case KnotPreset::nothingRepeated:
      spline.points = points;
      break;
  }
  const std::size_t count = spline.points.size() + p + 1;
  for (std::size_t i = 0; i < count; ++i) {
    if (preset == KnotPreset::knotsRepeated) {
      // p + 1 zeros, the inner knots 1, 2, ..., and p + 1 copies of the last.
      const std::size_t inner = count > 2 * (p + 1) ? count - 2 * (p + 1) : 0;
      const std::size_t k = i <= p ? 0 : std::min(i - p, inner + 1);
      spline.knots.push_back(static_cast<double>(k));
    } else {
      // Uniform, u = 0 where the curve starts (knots[degree]), as the primer counts u.
      spline.knots.push_back(static_cast<double>(i) - static_cast<double>(p));
    }
  }
  return spline;
}

std::size_t segmentCount(const GeneralSpline& spline) {
  if (checkSpline(spline) != SplineError::none) {
    return 0;
  }
  std::size_t count = 0;
  for (auto k = static_cast<std::size_t>(spline.degree); k < spline.points.size(); ++k) {
    count += spline.knots[k + 1] > spline.knots[k] ? 1 : 0;
  }
  return count;
}
