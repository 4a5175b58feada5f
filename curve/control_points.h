// The whole state of the curve: its four control points and how densely it is sampled.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "point3.h"

// The four control points, P0 to P3, fixed when the program is built.
extern const std::array<Point3, 4> controlPoints;

// Samples per curve segment. Starts at 20 and is never below 2; only the keyboard changes it.
extern std::uint32_t levelOfDetail;

// Returns the control point at `index`, clamped to the table: any index below 0 yields P0 and any
// index above 3 yields P3. The reference is to the table entry itself, valid for the whole run.
//
// Clamping is what makes the curve start at P0 and end at P3: a segment whose four indices reach
// past an end of the table sees that end point repeated, without copies of it being stored.
const Point3& controlPointAt(std::int32_t index);

// The table index that `index` reads through the clamped look-up: 0 below the table, 3 above it.
// The docs page's live figure reads its own, movable copy of the points through it.
std::size_t clampedIndex(std::int32_t index);
