// The uniform cubic B-spline basis and the evaluation of one segment.
#include "bspline_sampler.h"

// At t = 0 the weights are 1/6, 4/6, 1/6, 0; at t = 1 they are 0, 1/6, 4/6, 1/6, so neighbouring
// segments meet.
BasisWeights uniformCubicBasis(float t) {
  const float u = 1.0f - t;
  return {
      u * u * u / 6.0f,
      (3.0f * t * t * t - 6.0f * t * t + 4.0f) / 6.0f,
      (((3.0f - 3.0f * t) * t + 3.0f) * t + 1.0f) / 6.0f,
      t * t * t / 6.0f,
  };
}

// Equal arguments pool their weights: with a = b = c, t = 0 gives that point, up to rounding.
Point3 segmentPoint(const Point3& a, const Point3& b, const Point3& c, const Point3& d, float t) {
  const BasisWeights w = uniformCubicBasis(t);
  return {
      w.b0 * a.x + w.b1 * b.x + w.b2 * c.x + w.b3 * d.x,
      w.b0 * a.y + w.b1 * b.y + w.b2 * c.y + w.b3 * d.y,
      w.b0 * a.z + w.b1 * b.z + w.b2 * c.z + w.b3 * d.z,
  };
}
