// The control points and the level of detail, and the clamped look-up into the table.
#include "control_points.h"

const std::array<Point3, 4> controlPoints{{
    {10.0f, 10.0f, 0.0f},
    {5.0f, 10.0f, 2.0f},
    {-5.0f, 0.0f, 0.0f},
    {-10.0f, 5.0f, -2.0f},
}};

std::uint32_t levelOfDetail = 20;

const Point3& controlPointAt(std::int32_t index) {
  if (index < 0) {
    return controlPoints[0];
  }
  if (index >= static_cast<std::int32_t>(controlPoints.size())) {
    return controlPoints[3];
  }
  return controlPoints[static_cast<std::size_t>(index)];
}
