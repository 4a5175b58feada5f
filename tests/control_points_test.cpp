// The control-point table, its clamped look-up and the start-up level of detail.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <string>

#include "control_points.h"

namespace {

struct LookUpCase {
  std::int32_t index;
  std::size_t entry;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const LookUpCase& c, std::ostream* out) {
  *out << "index " << c.index;
}

class ControlPointAt : public testing::TestWithParam<LookUpCase> {};

TEST_P(ControlPointAt, ReturnsTheClampedTableEntryItself) {
  const LookUpCase c = GetParam();
  // The same object, not an equal copy: OpenGL is handed pointers into the table.
  EXPECT_EQ(&controlPointAt(c.index), &controlPoints[c.entry]);
}

INSTANTIATE_TEST_SUITE_P(Indices, ControlPointAt,
                         testing::Values(LookUpCase{std::numeric_limits<std::int32_t>::min(), 0},
                                         LookUpCase{-3, 0}, LookUpCase{-1, 0}, LookUpCase{0, 0},
                                         LookUpCase{1, 1}, LookUpCase{2, 2}, LookUpCase{3, 3},
                                         LookUpCase{4, 3}, LookUpCase{5, 3},
                                         LookUpCase{std::numeric_limits<std::int32_t>::max(), 3}),
                         [](const testing::TestParamInfo<LookUpCase>& info) {
                           const std::int32_t i = info.param.index;
                           return (i < 0 ? "minus" + std::to_string(-static_cast<std::int64_t>(i))
                                         : std::to_string(i));
                         });

TEST(ControlPoints, HoldTheFourFixedPointsInOrder) {
  const float expected[4][3] = {{10, 10, 0}, {5, 10, 2}, {-5, 0, 0}, {-10, 5, -2}};
  for (std::size_t i = 0; i < 4; ++i) {
    const float* xyz = &controlPoints[i].x;  // the way glVertex3fv reads an entry
    // Point3 is asserted to be three packed floats, which is what makes this indexing sound.
    EXPECT_EQ(xyz[0], expected[i][0]) << "entry " << i;
    // cppcheck-suppress objectIndex
    EXPECT_EQ(xyz[1], expected[i][1]) << "entry " << i;
    // cppcheck-suppress objectIndex
    EXPECT_EQ(xyz[2], expected[i][2]) << "entry " << i;
  }
}

TEST(LevelOfDetail, IsTwentyAtStartUp) {
  // Runs in a fresh process (one test per process under ctest), before anything changes it.
  EXPECT_EQ(levelOfDetail, 20u);
}

}  // namespace
