// The clamped B-spline sampler: counts, exact vertices, end points, and what it costs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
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

TEST(SampleClampedCurve, EmitsFiveVerticesPerSampleAndOneToClose) {
  for (const std::uint32_t level : {2u, 3u, 20u, 21u, 1000u}) {
    EXPECT_EQ(sampledCurve(level).size(), 5u * level + 1u) << "level " << level;
  }
}

TEST(SampleClampedCurve, MatchesTheExactVerticesAtTheFloor) {
  // Worked out by hand from the basis, and written out on purpose: this is the oracle, not a
  // copy of the sampler's arithmetic.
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
  ASSERT_EQ(vertices.size(), std::size(expected));
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    expectNear(vertices[i], expected[i], "vertex", i);
  }
}

// Changing the level only changes how densely the same curve is sampled: the vertex that opens
// each segment and the closing vertex stay put, whatever the level.
class SampleAtLevel : public testing::TestWithParam<std::uint32_t> {};

TEST_P(SampleAtLevel, KeepsSegmentStartsAndEndPoints) {
  const std::uint32_t level = GetParam();
  const Point3 segmentStarts[5] = {
      {10.0f, 10.0f, 0.0f},
      {55.0f / 6, 10.0f, 1.0f / 3},
      {25.0f / 6, 25.0f / 3, 4.0f / 3},
      {-25.0f / 6, 5.0f / 2, 0.0f},
      {-55.0f / 6, 25.0f / 6, -5.0f / 3},
  };
  const std::vector<Point3> vertices = sampledCurve(level);
  ASSERT_EQ(vertices.size(), 5u * level + 1u);
  for (std::size_t w = 0; w < 5; ++w) {
    expectNear(vertices[w * level], segmentStarts[w], "segment", w);
  }
  // The closing vertex is the last control point itself, not a computed approximation of it.
  EXPECT_EQ(vertices.back().x, controlPoints[3].x);
  EXPECT_EQ(vertices.back().y, controlPoints[3].y);
  EXPECT_EQ(vertices.back().z, controlPoints[3].z);
}

INSTANTIATE_TEST_SUITE_P(Levels, SampleAtLevel,
                         testing::Values(2u, 3u, 7u, 20u, 21u, 1000u, 99999u));

TEST(SampleClampedCurve, ApproachesEachJoinWithoutRepeatingIt) {
  // The last sample of a segment sits just short of the next segment's first vertex: a sampler
  // that reached t = 1 would emit the join twice, one that stopped early would leave a gap.
  // (At very fine levels single precision itself repeats vertices, so stay coarse here.)
  for (const std::uint32_t level : {2u, 3u, 7u, 20u}) {
    const std::vector<Point3> vertices = sampledCurve(level);
    for (std::size_t w = 1; w <= 5; ++w) {
      const Point3& before = vertices[w * level - 1];
      const Point3& join = vertices[w * level];
      const float dx = join.x - before.x;
      const float dy = join.y - before.y;
      const float dz = join.z - before.z;
      const float step = std::sqrt(dx * dx + dy * dy + dz * dz);
      EXPECT_GT(step, 0.0f) << "join " << w << " repeated at level " << level;
      // No piece of this curve is longer than 12 units, so one sample spans less than 12 / L.
      EXPECT_LT(step, 12.0f / static_cast<float>(level))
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
  EXPECT_EQ(count, 101u);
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
