// The whole state of the curve: its control points and how densely it is sampled.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "point3.h"

// The control points, P0 first, fixed when the program is built. This table is the one place
// the curve is defined: move a point, or add or remove one, here, and everything else follows
// from it (the number of points, of segments and of vertices, the sampler's loop, the figures
// and the docs' numbers, after scripts/figures.sh; CONTRIBUTING.md, "Changing the curve").
// How far the viewer's window reaches is in docs/how-it-works.md: a point outside it is
// clipped away, as OpenGL clips.
inline constexpr std::array controlPoints{
    Point3{10.0f, 10.0f, 0.0f},
    Point3{5.0f, 10.0f, 2.0f},
    Point3{-5.0f, 0.0f, 0.0f},
    Point3{-10.0f, 5.0f, -2.0f},
};

// How many control points there are, counted from the table itself.
inline constexpr std::size_t controlPointCount = controlPoints.size();
static_assert(controlPointCount >= 2, "a curve needs a first and a last control point");

// Samples per curve segment. Starts at 20 and is never below 2; only the keyboard changes it.
extern std::uint32_t levelOfDetail;

// Returns the control point at `index`, clamped to the table: any index below 0 yields the first
// point and any index past the table yields the last. The reference is to the table entry
// itself, valid for the whole run.
//
// Clamping is what makes the curve start at the first point and end at the last: a segment
// whose four indices reach past an end of the table sees that end point repeated, without
// copies of it being stored.
const Point3& controlPointAt(std::int32_t index);

// The table index that `index` reads through the clamped look-up: 0 below the table, the last
// index above it. The docs page's live figure reads its own, movable copy of the points through
// it.
std::size_t clampedIndex(std::int32_t index);
