// Samples the clamped uniform cubic B-spline over the control points.
//
// The curve has one segment more than there are control points. Segment s (s = -2 .. n - 3,
// for n points) is governed by the control points at indices s, s+1, s+2, s+3, read through the
// clamped look-up, so that for the four shipped points the five segments see
//   (P0 P0 P0 P1) (P0 P0 P1 P2) (P0 P1 P2 P3) (P1 P2 P3 P3) (P2 P3 P3 P3).
// Repeating each end point three times is what pins the curve to the first and the last point.
#pragma once

#include <cstdint>

#include "control_points.h"
#include "point3.h"

// The four uniform cubic B-spline weights at parameter t of a segment; they always sum to 1.
struct BasisWeights {
  float b0;  // weight of the segment's first point, A
  float b1;  // ... of B
  float b2;  // ... of C
  float b3;  // ... of D
};

// Weights at parameter t, 0 <= t <= 1, in single precision. Defined here, like segmentPoint,
// so that the compiler can inline both into the loop that hands out each vertex.
inline BasisWeights uniformCubicBasis(float t) {
  const float u = 1.0f - t;
  return {
      u * u * u / 6.0f,
      (3.0f * t * t * t - 6.0f * t * t + 4.0f) / 6.0f,
      (((3.0f - 3.0f * t) * t + 3.0f) * t + 1.0f) / 6.0f,
      t * t * t / 6.0f,
  };
}

// The point at parameter t of the segment governed by a, b, c, d: the weighted sum of the four,
// coordinate by coordinate.
inline Point3 segmentPoint(const Point3& a, const Point3& b, const Point3& c, const Point3& d,
                           float t) {
  const BasisWeights w = uniformCubicBasis(t);
  return {
      w.b0 * a.x + w.b1 * b.x + w.b2 * c.x + w.b3 * d.x,
      w.b0 * a.y + w.b1 * b.y + w.b2 * c.y + w.b3 * d.y,
      w.b0 * a.z + w.b1 * b.z + w.b2 * c.z + w.b3 * d.z,
  };
}

// The curve's segments: one more than there are control points.
inline constexpr std::uint32_t curveSegmentCount =
    static_cast<std::uint32_t>(controlPointCount) + 1;
// The table index the first segment starts reading at: two before the first point, so that the
// first point is read three times.
inline constexpr std::int32_t firstSegmentIndex = -2;

// How many vertices sampleClampedCurve emits at `levelOfDetail`: that many samples in each
// segment, and the closing vertex. Counted in 64 bits: at the largest 32-bit level the count is
// far past 2^32.
constexpr std::uint64_t curveVertexCount(std::uint32_t levelOfDetail) {
  return std::uint64_t{curveSegmentCount} * levelOfDetail + 1;
}

// Computes the curve's vertices in order and hands each one to `emit` as soon as it is made.
//
// levelOfDetail: samples per segment, at least 2. Segment samples are t = j / levelOfDetail for
//                j = 0 .. levelOfDetail-1, so t = 1 is never sampled and no join is repeated.
// emit:          called as emit(const Point3&) once per vertex; the reference is valid only
//                during the call. Nothing is stored or allocated here: the sink decides what
//                becomes of each vertex.
//
// Guarantees: exactly curveVertexCount(levelOfDetail) calls, in curve order. The first vertex is
// the first control point to single-precision rounding (the weights 1/6, 4/6, 1/6 are not exact
// in binary); the last is the last control point exactly, being the table entry itself, where
// the last segment would arrive at t = 1.
template <typename Emit>
void sampleClampedCurve(std::uint32_t levelOfDetail, Emit&& emit) {
  constexpr std::int32_t endIndex =
      firstSegmentIndex + static_cast<std::int32_t>(curveSegmentCount);
  for (std::int32_t s = firstSegmentIndex; s < endIndex; ++s) {
    const Point3& a = controlPointAt(s);
    const Point3& b = controlPointAt(s + 1);
    const Point3& c = controlPointAt(s + 2);
    const Point3& d = controlPointAt(s + 3);
    for (std::uint32_t j = 0; j < levelOfDetail; ++j) {
      const float t = static_cast<float>(j) / static_cast<float>(levelOfDetail);
      emit(segmentPoint(a, b, c, d, t));
    }
  }
  emit(controlPoints.back());
}
