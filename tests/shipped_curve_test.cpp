// The shipped curve's own numbers, worked out by hand and written out on purpose: the four
// control points, the vertex counts the docs quote, the vertices at the floor level and the
// vertex that opens each segment. These tests pin the shipped table, and only these: after a
// change to the table in curve/control_points.h they fail, and `ctest -LE shipped_curve` runs
// every other test, which holds for any table.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "bspline_sampler.h"
#include "control_points.h"
#include "sampled_curve.h"

namespace {

// Said with every failure here.
constexpr const char* pinned =
    "\n  (this test pins the shipped control points; after a change to the table in "
    "curve/control_points.h, build/docs/figures/curve_data facts and curve_data vertices LEVEL "
    "print the new curve's values)";

// Single precision carries about 7 significant digits; the coordinates are at most 10.
constexpr float tolerance = 1e-5f;

void expectNear(const Point3& actual, const Point3& expected, const char* what, std::size_t i) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what << " " << i << pinned;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what << " " << i << pinned;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << what << " " << i << pinned;
}

TEST(ShippedCurve, HoldsTheFourPointsInOrder) {
  const float expected[4][3] = {{10, 10, 0}, {5, 10, 2}, {-5, 0, 0}, {-10, 5, -2}};
  ASSERT_EQ(controlPointCount, 4u) << pinned;
  for (std::size_t i = 0; i < 4; ++i) {
    const float* xyz = &controlPoints[i].x;  // the way glVertex3fv reads an entry
    // Point3 is asserted to be three packed floats, which is what makes this indexing sound.
    EXPECT_EQ(xyz[0], expected[i][0]) << "entry " << i << pinned;
    // cppcheck-suppress objectIndex
    EXPECT_EQ(xyz[1], expected[i][1]) << "entry " << i << pinned;
    // cppcheck-suppress objectIndex
    EXPECT_EQ(xyz[2], expected[i][2]) << "entry " << i << pinned;
  }
}

// Five segments: 101 vertices at the start-up level, 106 at 21, 11 at the floor.
TEST(ShippedCurve, HasTheVertexCountsTheDocsQuote) {
  for (const std::uint32_t level : {2u, 3u, 20u, 21u, 1000u}) {
    EXPECT_EQ(sampledCurve(level).size(), 5u * level + 1u) << "level " << level << pinned;
  }
  EXPECT_EQ(curveVertexCount(20), 101u) << pinned;
  EXPECT_EQ(curveVertexCount(21), 106u) << pinned;
  EXPECT_EQ(curveVertexCount(2), 11u) << pinned;
  EXPECT_EQ(curveVertexCount(4294967295u), 21474836476u) << pinned;
}

TEST(ShippedCurve, HasTheExactVerticesAtTheFloor) {
  const Point3 expected[] = {
      {10.0f, 10.0f, 0.0f},
      {475.0f / 48, 10.0f, 1.0f / 24},
      {55.0f / 6, 10.0f, 1.0f / 3},
      {175.0f / 24, 235.0f / 24, 23.0f / 24},
      {25.0f / 6, 25.0f / 3, 4.0f / 3},
      {0.0f, 245.0f / 48, 11.0f / 12},
      {-25.0f / 6, 5.0f / 2, 0.0f},
      {-175.0f / 24, 65.0f / 24, -23.0f / 24},
      {-55.0f / 6, 25.0f / 6, -5.0f / 3},
      {-475.0f / 48, 235.0f / 48, -47.0f / 24},
      {-10.0f, 5.0f, -2.0f},
  };
  const std::vector<Point3> vertices = sampledCurve(2);
  ASSERT_EQ(vertices.size(), std::size(expected)) << pinned;
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    expectNear(vertices[i], expected[i], "vertex", i);
  }
}

// Changing the level only changes how densely the same curve is sampled: the vertex that opens
// each segment stays put, whatever the level.
class ShippedSegmentStarts : public testing::TestWithParam<std::uint32_t> {};

TEST_P(ShippedSegmentStarts, StayPutAtEveryLevel) {
  const std::uint32_t level = GetParam();
  const Point3 segmentStarts[5] = {
      {10.0f, 10.0f, 0.0f},
      {55.0f / 6, 10.0f, 1.0f / 3},
      {25.0f / 6, 25.0f / 3, 4.0f / 3},
      {-25.0f / 6, 5.0f / 2, 0.0f},
      {-55.0f / 6, 25.0f / 6, -5.0f / 3},
  };
  const std::vector<Point3> vertices = sampledCurve(level);
  ASSERT_EQ(vertices.size(), 5u * level + 1u) << pinned;
  for (std::size_t w = 0; w < 5; ++w) {
    expectNear(vertices[w * level], segmentStarts[w], "segment", w);
  }
  expectNear(vertices.back(), {-10.0f, 5.0f, -2.0f}, "closing vertex", vertices.size() - 1);
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedSegmentStarts,
                         testing::Values(2u, 3u, 7u, 20u, 21u, 1000u, 99999u));

}  // namespace
