// The clamped B-spline sampler against independent oracles, for whatever points the table
// holds: counts, end points, joins, and every vertex against de Boor's algorithm. The shipped
// curve's own numbers are pinned in shipped_curve_test.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "bspline_sampler.h"
#include "control_points.h"
#include "de_boor.h"
#include "sampled_curve.h"

namespace {

// Single precision carries about 7 significant digits; the coordinates are at most 10.
constexpr float tolerance = 1e-5f;

void expectNear(const Point3& actual, const Point3& expected, const char* what, std::size_t i) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what << " " << i;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what << " " << i;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << what << " " << i;
}

TEST(UniformCubicBasis, HasTheKnownWeightsAndSumsToOne) {
  const BasisWeights half = uniformCubicBasis(0.5f);
  EXPECT_FLOAT_EQ(half.b0, 1.0f / 48);
  EXPECT_FLOAT_EQ(half.b1, 23.0f / 48);
  EXPECT_FLOAT_EQ(half.b2, 23.0f / 48);
  EXPECT_FLOAT_EQ(half.b3, 1.0f / 48);

  const BasisWeights start = uniformCubicBasis(0.0f);
  EXPECT_FLOAT_EQ(start.b0, 1.0f / 6);
  EXPECT_FLOAT_EQ(start.b1, 4.0f / 6);
  EXPECT_FLOAT_EQ(start.b2, 1.0f / 6);
  EXPECT_EQ(start.b3, 0.0f);

  for (int j = 0; j <= 100; ++j) {
    const BasisWeights w = uniformCubicBasis(static_cast<float>(j) / 100.0f);
    EXPECT_NEAR(w.b0 + w.b1 + w.b2 + w.b3, 1.0f, 1e-6f) << "t = " << j << "/100";
  }
}

// The count the sampler promises is the count it emits, and the count de Boor's evaluation of
// the same B-spline gives: one sample per level in each segment, of which there is one more
// than there are control points, and the closing vertex.
TEST(SampleClampedCurve, EmitsAsManyVerticesAsItsCountSaysAndDeBoorGives) {
  for (const std::uint32_t level : {2u, 3u, 20u, 21u, 1000u}) {
    std::size_t deBoorCount = 0;
    sampleWithDeBoor(viewerCurveAsBSpline(), level, [&](const Point3&) { ++deBoorCount; });
    EXPECT_EQ(sampledCurve(level).size(), deBoorCount) << "level " << level;
    EXPECT_EQ(curveVertexCount(level), deBoorCount) << "level " << level;
  }
}

// In 64 bits: at the highest levels the count is past 2^32, where a 32-bit one wraps.
TEST(CurveVertexCount, DoesNotWrapAtTheHighestLevels) {
  constexpr std::uint32_t top = std::numeric_limits<std::uint32_t>::max();
  const std::uint64_t segments = controlPointCount + 1;
  for (const std::uint32_t level : {858993459u, 858993460u, top}) {
    EXPECT_EQ(curveVertexCount(level), segments * level + 1) << "level " << level;
  }
  EXPECT_GT(curveVertexCount(top), std::uint64_t{top});
}

// The curve begins on the first control point and closes on the last, whatever the level.
class SampleAtLevel : public testing::TestWithParam<std::uint32_t> {};

TEST_P(SampleAtLevel, StartsOnTheFirstPointAndClosesOnTheLast) {
  const std::vector<Point3> vertices = sampledCurve(GetParam());
  ASSERT_FALSE(vertices.empty());
  expectNear(vertices.front(), controlPoints.front(), "first vertex", 0);
  // The closing vertex is the last control point itself, not a computed approximation of it.
  EXPECT_EQ(vertices.back().x, controlPoints.back().x);
  EXPECT_EQ(vertices.back().y, controlPoints.back().y);
  EXPECT_EQ(vertices.back().z, controlPoints.back().z);
}

INSTANTIATE_TEST_SUITE_P(Levels, SampleAtLevel,
                         testing::Values(2u, 3u, 7u, 20u, 21u, 1000u, 99999u));

// The longest edge of the control polygon: no stretch of the curve runs faster than that per
// unit of its parameter (the curve's derivative is a weighted average of the edges).
float longestEdge() {
  float longest = 0;
  for (std::size_t i = 0; i + 1 < controlPointCount; ++i) {
    const Point3& a = controlPoints[i];
    const Point3& b = controlPoints[i + 1];
    longest = std::max(longest, std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y) +
                                          (b.z - a.z) * (b.z - a.z)));
  }
  return longest;
}

TEST(SampleClampedCurve, ApproachesEachJoinWithoutRepeatingIt) {
  // The last sample of a segment sits just short of the next segment's first vertex: a sampler
  // that reached t = 1 would emit the join twice, one that stopped early would leave a gap.
  // (At very fine levels single precision itself repeats vertices, so stay coarse here.)
  for (const std::uint32_t level : {2u, 3u, 7u, 20u}) {
    const std::vector<Point3> vertices = sampledCurve(level);
    for (std::size_t w = 1; w <= controlPointCount + 1; ++w) {
      const Point3& before = vertices[w * level - 1];
      const Point3& join = vertices[w * level];
      const float dx = join.x - before.x;
      const float dy = join.y - before.y;
      const float dz = join.z - before.z;
      const float step = std::sqrt(dx * dx + dy * dy + dz * dz);
      EXPECT_GT(step, 0.0f) << "join " << w << " repeated at level " << level;
      // One sample spans at most the longest edge / L (with room for rounding).
      EXPECT_LT(step, 1.001f * longestEdge() / static_cast<float>(level))
          << "gap at join " << w << ", level " << level;
    }
  }
}

TEST(SampleClampedCurve, AcceptsAPlainFunctionAsSink) {
  static std::size_t count = 0;
  struct Sink {
    static void emit(const Point3& /*vertex*/) { ++count; }
  };
  count = 0;
  sampleClampedCurve(20, Sink::emit);
  EXPECT_EQ(count, sampledCurve(20).size());
}

// The same curve as an ordinary B-spline (the control points with the ends repeated, over
// uniform knots) evaluated by de Boor's algorithm, which shares no code with the sampler.
class AgreesWithDeBoor : public testing::TestWithParam<std::uint32_t> {};

TEST_P(AgreesWithDeBoor, AtEveryVertex) {
  const std::uint32_t level = GetParam();
  const std::vector<Point3> ours = sampledCurve(level);
  std::vector<Point3> theirs;
  sampleWithDeBoor(viewerCurveAsBSpline(), level, [&](const Point3& p) { theirs.push_back(p); });
  ASSERT_EQ(ours.size(), theirs.size());
  // Coordinates stay below 16, where one single-precision step is 2^-20 (about 1e-6). Each
  // evaluator rounds a handful of times, and de Boor also rounds its parameter span + t, which
  // moves the point by up to about 15 units per unit; 3 steps apart is the most seen, 8 allowed.
  constexpr float steps = 8.0f / (1 << 20);
  for (std::size_t i = 0; i < ours.size(); ++i) {
    EXPECT_NEAR(ours[i].x, theirs[i].x, steps) << "vertex " << i;
    EXPECT_NEAR(ours[i].y, theirs[i].y, steps) << "vertex " << i;
    EXPECT_NEAR(ours[i].z, theirs[i].z, steps) << "vertex " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, AgreesWithDeBoor, testing::Values(2u, 3u, 7u, 20u, 1000u));

}  // namespace
