// The curve's vertices as the sampler emits them, collected for tests and benchmarks to compare
// against.
#pragma once

#include <cstdint>
#include <vector>

#include "bspline_sampler.h"

inline std::vector<Point3> sampledCurve(std::uint32_t level) {
  std::vector<Point3> vertices;
  sampleClampedCurve(level, [&](const Point3& p) { vertices.push_back(p); });
  return vertices;
}
