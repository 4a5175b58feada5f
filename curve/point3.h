// Point3: a point in world space, laid out so OpenGL can read it as three floats.
#pragma once

#include <cstddef>
#include <type_traits>

struct Point3 {
  float x;
  float y;
  float z;
};

// glVertex3fv(&p.x) reads x, y and z as one array; these guarantee there is no padding between
// them.
static_assert(std::is_standard_layout_v<Point3>);
static_assert(sizeof(Point3) == 3 * sizeof(float));
static_assert(offsetof(Point3, y) == sizeof(float) && offsetof(Point3, z) == 2 * sizeof(float));
