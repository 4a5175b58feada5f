// The control-point table, its clamped look-up and the start-up level of detail.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <string>

#include "control_points.h"

namespace {

struct LookUpCase {
  const char* name;
  std::int32_t index;
  std::size_t entry;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const LookUpCase& c, std::ostream* out) {
  *out << c.name << ", index " << c.index;
}

class ControlPointAt : public testing::TestWithParam<LookUpCase> {};

TEST_P(ControlPointAt, ReturnsTheClampedTableEntryItself) {
  const LookUpCase c = GetParam();
  // The same object, not an equal copy: OpenGL is handed pointers into the table.
  EXPECT_EQ(&controlPointAt(c.index), &controlPoints[c.entry]);
}

// The table's ends and past them, whatever the table holds.
constexpr std::size_t last = controlPointCount - 1;
constexpr auto lastIndex = static_cast<std::int32_t>(last);

INSTANTIATE_TEST_SUITE_P(
    Indices, ControlPointAt,
    testing::Values(LookUpCase{"lowest", std::numeric_limits<std::int32_t>::min(), 0},
                    LookUpCase{"minus3", -3, 0}, LookUpCase{"minus1", -1, 0},
                    LookUpCase{"first", 0, 0}, LookUpCase{"second", 1, 1},
                    LookUpCase{"beforeLast", lastIndex - 1, last - 1},
                    LookUpCase{"last", lastIndex, last},
                    LookUpCase{"pastLast", lastIndex + 1, last},
                    LookUpCase{"twoPastLast", lastIndex + 2, last},
                    LookUpCase{"highest", std::numeric_limits<std::int32_t>::max(), last}),
    [](const testing::TestParamInfo<LookUpCase>& info) { return std::string(info.param.name); });

TEST(LevelOfDetail, IsTwentyAtStartUp) {
  // Runs in a fresh process (one test per process under ctest), before anything changes it.
  EXPECT_EQ(levelOfDetail, 20u);
}

}  // namespace
