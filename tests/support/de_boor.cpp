#include "de_boor.h"

#include <algorithm>
#include <array>
#include <numeric>

#include "control_points.h"

BSpline viewerCurveAsBSpline() {
  BSpline spline{3, {}, {}};
  // The first and the last point three times each, the others once, in order.
  spline.points.assign(2, controlPoints.front());
  spline.points.insert(spline.points.end(), controlPoints.begin(), controlPoints.end());
  spline.points.insert(spline.points.end(), 2, controlPoints.back());
  spline.knots.resize(spline.points.size() + 4);
  std::iota(spline.knots.begin(), spline.knots.end(), 0.0f);
  return spline;
}

Point3 deBoor(const BSpline& spline, float u) {
  const int p = spline.degree;
  const int n = static_cast<int>(spline.points.size()) - 1;
  const std::vector<float>& knots = spline.knots;
  // The knot span k with knots[k] <= u < knots[k + 1], kept inside the domain so that u at its
  // very end is evaluated in the last span.
  const auto above = std::upper_bound(knots.begin() + p + 1, knots.begin() + n + 1, u);
  const int k = static_cast<int>(above - knots.begin()) - 1;

  std::array<Point3, 8> d{};  // degree up to 7
  for (int j = 0; j <= p; ++j) {
    d[j] = spline.points[j + k - p];
  }
  for (int r = 1; r <= p; ++r) {
    for (int j = p; j >= r; --j) {
      const float left = knots[j + k - p];
      const float alpha = (u - left) / (knots[j + 1 + k - r] - left);
      d[j] = {(1.0f - alpha) * d[j - 1].x + alpha * d[j].x,
              (1.0f - alpha) * d[j - 1].y + alpha * d[j].y,
              (1.0f - alpha) * d[j - 1].z + alpha * d[j].z};
    }
  }
  return d[p];
}
