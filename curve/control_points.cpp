// The control points and the level of detail, and the clamped look-up into the table.
#include "control_points.h"

const std::array<Point3, 4> controlPoints{{
    {10.0f, 10.0f, 0.0f},
    {5.0f, 10.0f, 2.0f},
    {-5.0f, 0.0f, 0.0f},
    {-10.0f, 5.0f, -2.0f},
}};

std::uint32_t levelOfDetail = 20;

std::size_t clampedIndex(std::int32_t index) {
  if (index < 0) {
    return 0;
  }
  if (index >= static_cast<std::int32_t>(controlPoints.size())) {
    return controlPoints.size() - 1;
  }
  return static_cast<std::size_t>(index);
}

const Point3& controlPointAt(std::int32_t index) {
  return controlPoints[clampedIndex(index)];
}
