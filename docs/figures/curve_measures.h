// What the docs measure on the program's own curve, for the figures (curve_data) and the docs
// page's live figures (web/docs_figures.cpp): the place at a position u along the whole curve,
// with the four points and weights that make it, and the largest gap between the sampled
// polyline and the curve at a level of detail, and where it lies. Everything is computed with
// curve/'s own controlPointAt, uniformCubicBasis, segmentPoint and sampleClampedCurve.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "bspline_sampler.h"
#include "control_points.h"

constexpr int curveSegments = static_cast<int>(curveSegmentCount);

// A point of the curve at u, 0 <= u <= curveSegments: segment `segment` (0 based) at parameter
// t, u = segment
// + t; the four points it averages, as indices into controlPoints; their weights; the point.
struct CurvePlace {
  int segment;
  float t;
  std::array<int, 4> pointIndex;
  BasisWeights weights;
  Point3 point;
};

inline CurvePlace curvePlace(float u) {
  const float clamped = std::min(std::max(u, 0.0f), static_cast<float>(curveSegments));
  const int segment = std::min(static_cast<int>(clamped), curveSegments - 1);
  const float t = clamped - static_cast<float>(segment);
  CurvePlace place{segment, t, {}, uniformCubicBasis(t), {}};
  std::array<const Point3*, 4> p{};
  for (int k = 0; k < 4; ++k) {
    // Segment w reads the indices from w + firstSegmentIndex on through the clamped look-up.
    p[static_cast<std::size_t>(k)] = &controlPointAt(segment + firstSegmentIndex + k);
    place.pointIndex[static_cast<std::size_t>(k)] =
        static_cast<int>(p[static_cast<std::size_t>(k)] - controlPoints.data());
  }
  place.point = segmentPoint(*p[0], *p[1], *p[2], *p[3], t);
  return place;
}

// The segments of the curve that reads its points without repeating any: those whose four
// points are all different (for four points, one, over P0 to P3 as they are).
constexpr int plainSegments = std::max(static_cast<int>(controlPointCount) - 3, 1);

// The textbook's clamped cubic over `p`: each end knot repeated four times, knots 0 0 0 0 1 2 ..
// m m m m with m = plainSegments (for four points 0 0 0 0 1 1 1 1: one Bezier segment), at
// s = 0 .. 1 along it, in the precision Real (the docs' data in double, the docs page's live
// figure in float, smaller). The figures draw it only to compare it with the program's curve,
// which never computes it. For four points it is the Bernstein form itself; for more, de
// Boor's algorithm over those knots.
template <typename Real, std::size_t N>
Point3 textbookClampedPoint(const std::array<Point3, N>& p, Real s) {
  if constexpr (N == 4) {
    const Real r = 1 - s;
    const std::array<Real, 4> w{r * r * r, 3 * r * r * s, 3 * r * s * s, s * s * s};
    Real x = 0;
    Real y = 0;
    Real z = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      x += w[k] * p[k].x;
      y += w[k] * p[k].y;
      z += w[k] * p[k].z;
    }
    return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
  } else {
    constexpr int spans = std::max(static_cast<int>(N) - 3, 1);
    const auto knot = [&](int i) { return static_cast<Real>(std::min(std::max(i - 3, 0), spans)); };
    const auto point = [&](int i) -> const Point3& {
      return p[static_cast<std::size_t>(std::min(std::max(i, 0), static_cast<int>(N) - 1))];
    };
    const Real u = std::min(std::max(s, Real{0}), Real{1}) * static_cast<Real>(spans);
    const int k = std::min(static_cast<int>(u), spans - 1) + 3;  // knot(k) <= u < knot(k + 1)
    std::array<std::array<Real, 3>, 4> d{};
    for (int j = 0; j <= 3; ++j) {
      const Point3& q = point(j + k - 3);
      d[static_cast<std::size_t>(j)] = {q.x, q.y, q.z};
    }
    for (int r = 1; r <= 3; ++r) {
      for (int j = 3; j >= r; --j) {
        const Real left = knot(j + k - 3);
        const Real alpha = (u - left) / (knot(j + 1 + k - r) - left);
        auto& to = d[static_cast<std::size_t>(j)];
        const auto& from = d[static_cast<std::size_t>(j - 1)];
        for (std::size_t c = 0; c < 3; ++c) {
          to[c] = (1 - alpha) * from[c] + alpha * to[c];
        }
      }
    }
    return {static_cast<float>(d[3][0]), static_cast<float>(d[3][1]), static_cast<float>(d[3][2])};
  }
}

// The point of the straight piece from a to b nearest to p, in double precision.
struct PiecePoint {
  double x, y, z;
};

inline PiecePoint nearestOnPiece(const Point3& p, const Point3& a, const Point3& b) {
  const double ab[3] = {double(b.x) - a.x, double(b.y) - a.y, double(b.z) - a.z};
  const double ap[3] = {double(p.x) - a.x, double(p.y) - a.y, double(p.z) - a.z};
  const double length2 = ab[0] * ab[0] + ab[1] * ab[1] + ab[2] * ab[2];
  double s = length2 > 0 ? (ap[0] * ab[0] + ap[1] * ab[1] + ap[2] * ab[2]) / length2 : 0.0;
  s = std::min(std::max(s, 0.0), 1.0);
  return {a.x + s * ab[0], a.y + s * ab[1], a.z + s * ab[2]};
}

// Distance from p to the straight piece from a to b, in double precision.
inline double distanceToPiece(const Point3& p, const Point3& a, const Point3& b) {
  const PiecePoint q = nearestOnPiece(p, a, b);
  const double d[3] = {p.x - q.x, p.y - q.y, p.z - q.z};
  return std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
}

// Where the polyline sampleClampedCurve emits at a level strays farthest from the curve: the
// gap's size, the curve's point there and the nearest point of the straight piece drawn in its
// place.
struct ChordGap {
  double size;
  Point3 onCurve;
  PiecePoint onPiece;
};

// The curve is probed `probes` times between each two vertices.
inline ChordGap largestChordGap(std::uint32_t level, int probes = 64) {
  Point3 previous{};
  std::uint32_t index = 0;
  ChordGap largest{0, {}, {}};
  sampleClampedCurve(level, [&](const Point3& vertex) {
    if (index > 0) {
      const std::uint32_t piece = index - 1;  // from vertex piece to vertex piece + 1
      const float start = static_cast<float>(piece) / static_cast<float>(level);
      for (int k = 1; k < probes; ++k) {
        const float u = start + static_cast<float>(k) /
                                    (static_cast<float>(probes) * static_cast<float>(level));
        const Point3 onCurve = curvePlace(u).point;
        const double gap = distanceToPiece(onCurve, previous, vertex);
        if (gap > largest.size) {
          largest = {gap, onCurve, nearestOnPiece(onCurve, previous, vertex)};
        }
      }
    }
    previous = vertex;
    ++index;
  });
  return largest;
}

// The largest distance between the curve and the straight piece drawn in its place, over every
// piece of the polyline sampleClampedCurve emits at `level`.
inline double chordError(std::uint32_t level, int probes = 64) {
  return largestChordGap(level, probes).size;
}
