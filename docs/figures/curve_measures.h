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

constexpr int curveSegments = 5;

// A point of the curve at u, 0 <= u <= 5: segment `segment` (0 to 4) at parameter t, u = segment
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
    // Segment w reads the indices w - 2 .. w + 1 through the clamped look-up.
    p[static_cast<std::size_t>(k)] = &controlPointAt(segment - 2 + k);
    place.pointIndex[static_cast<std::size_t>(k)] =
        static_cast<int>(p[static_cast<std::size_t>(k)] - controlPoints.data());
  }
  place.point = segmentPoint(*p[0], *p[1], *p[2], *p[3], t);
  return place;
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
