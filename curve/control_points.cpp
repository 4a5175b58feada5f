// The level of detail, and the clamped look-up into the control points' table.
#include "control_points.h"

std::uint32_t levelOfDetail = 20;

std::size_t clampedIndex(std::int32_t index) {
  if (index < 0) {
    return 0;
  }
  if (index >= static_cast<std::int32_t>(controlPointCount)) {
    return controlPointCount - 1;
  }
  return static_cast<std::size_t>(index);
}

const Point3& controlPointAt(std::int32_t index) {
  return controlPoints[clampedIndex(index)];
}
