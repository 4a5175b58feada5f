// The level-of-detail keys, with GLUT's own loop delivering the redraws they ask for.
#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "bspline_sampler.h"
#include "control_points.h"
#include "feedback.h"
#include "in_process_window.h"
#include "lod_keys.h"
#include "projection_oracle.h"
#include "saved_level_of_detail.h"
#include "viewer_window.h"

namespace {

constexpr std::uint32_t top = std::numeric_limits<std::uint32_t>::max();

class LodKeys : public testing::Test {
 protected:
  void SetUp() override {
    // What is counted below is what feedback mode reports, which leaves out what is clipped.
    const std::string outside = controlPointsOutsideWindow(windowWidth, windowHeight);
    ASSERT_TRUE(outside.empty()) << "a control point lies outside the window, where OpenGL "
                                    "clips it and the vertex counts cannot match: "
                                 << outside;
    openViewerWindow();
    settleEvents();
  }

  // Lets GLUT run its loop once, recording the frame it draws, if any, in feedback mode.
  // Returns the vertex count of each curve strip drawn (the second line strip of a frame).
  std::vector<std::size_t> runLoopOnce() {
    const int before = framesDrawn();
    const std::vector<FeedbackPrimitive> drawn = captureFeedback([] { glutMainLoopEvent(); });
    framesJustDrawn = framesDrawn() - before;
    std::vector<std::size_t> curves;
    for (std::size_t i = 1; i < drawn.size(); i += 3) {
      curves.push_back(drawn[i].vertices.size());
    }
    return curves;
  }

  int framesJustDrawn = 0;

 private:
  SavedLevelOfDetail savedLevel;
};

struct KeySequence {
  const char* name;
  std::uint32_t from;
  std::string keys;
  std::uint32_t to;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const KeySequence& c, std::ostream* out) {
  *out << c.name;
}

class KeySequences : public LodKeys, public testing::WithParamInterface<KeySequence> {};

TEST_P(KeySequences, LeaveTheExpectedLevel) {
  const KeySequence& c = GetParam();
  levelOfDetail = c.from;
  for (const char key : c.keys) {
    onKeyboard(static_cast<unsigned char>(key), 10, 10);
  }
  EXPECT_EQ(levelOfDetail, c.to);
}

INSTANTIATE_TEST_SUITE_P(
    Presses, KeySequences,
    testing::Values(KeySequence{"PlusFromStart", 20, "+", 21},
                    KeySequence{"EighteenMinusReachTheFloor", 20, std::string(18, '-'), 2},
                    KeySequence{"MoreMinusStayAtTheFloor", 20, std::string(40, '-'), 2},
                    KeySequence{"MinusFromThree", 3, "-", 2},
                    KeySequence{"MinusAtTheFloor", 2, "-", 2},
                    KeySequence{"PlusThenMinus", 20, "+-", 20},
                    KeySequence{"PlusBackUpFromTheFloor", 2, "-+", 3},
                    KeySequence{"PlusAtTheTopStaysThere", top, "+", top},
                    KeySequence{"PlusReachesTheTop", top - 1, "+++", top},
                    KeySequence{"MinusFromTheTop", top, "-", top - 1},
                    KeySequence{"OtherKeysChangeNothing", 20, "=aZ0 \x1b\r\t_", 20}),
    [](const testing::TestParamInfo<KeySequence>& info) { return info.param.name; });

TEST_F(LodKeys, OnlyPlusAndMinusOfAllKeyValuesChangeTheLevel) {
  for (int key = 0; key < 256; ++key) {
    levelOfDetail = 20;
    onKeyboard(static_cast<unsigned char>(key), 0, 0);
    std::uint32_t expected = 20;
    if (key == '+') {
      expected = 21;
    } else if (key == '-') {
      expected = 19;
    }
    EXPECT_EQ(levelOfDetail, expected) << "key " << key;
  }
}

TEST_F(LodKeys, IgnoreTheMousePosition) {
  struct Mouse {
    int x, y;
  };
  for (const Mouse at : {Mouse{0, 0}, Mouse{639, 479}, Mouse{-5, 10000}, Mouse{INT_MAX, INT_MIN}}) {
    levelOfDetail = 20;
    onKeyboard('+', at.x, at.y);
    onKeyboard('+', at.x, at.y);
    onKeyboard('-', at.x, at.y);
    EXPECT_EQ(levelOfDetail, 21u) << "mouse at " << at.x << "," << at.y;
  }
}

TEST_F(LodKeys, EveryKeyPressIsFollowedByExactlyOneRedraw) {
  levelOfDetail = 20;
  for (int key = 0; key < 256; ++key) {
    onKeyboard(static_cast<unsigned char>(key), 0, 0);
    const std::vector<std::size_t> curves = runLoopOnce();
    ASSERT_EQ(framesJustDrawn, 1) << "key " << key;
    ASSERT_EQ(curves.size(), 1u) << "key " << key;
    EXPECT_EQ(curves[0], curveVertexCount(levelOfDetail)) << "key " << key;
    // Nothing more is pending: the loop's next turn draws nothing.
    runLoopOnce();
    EXPECT_EQ(framesJustDrawn, 0) << "key " << key;
  }
  EXPECT_EQ(levelOfDetail, 20u);  // one '+' and one '-' among them
}

TEST_F(LodKeys, NextFrameShowsTheNewLevel) {
  levelOfDetail = 20;
  onKeyboard('+', 0, 0);
  EXPECT_EQ(runLoopOnce(), std::vector<std::size_t>{curveVertexCount(21)});

  for (int i = 0; i < 30; ++i) {
    onKeyboard('-', 0, 0);
  }
  // Presses made before a frame merge into one redraw, drawn at the level they leave.
  EXPECT_EQ(runLoopOnce(), std::vector<std::size_t>{curveVertexCount(2)});
  EXPECT_EQ(framesJustDrawn, 1);
}

// Every frame is drawn from nothing: the frame that keys lead to is the one a fresh window shows
// at that level, with nothing left of the denser and coarser curves drawn before it.
TEST_F(LodKeys, FrameReachedByKeysIsAFreshFrameAtItsLevel) {
  levelOfDetail = 20;
  for (const char key : std::string(18, '-') + "+++") {
    onKeyboard(static_cast<unsigned char>(key), 0, 0);
    settleEvents();  // draws each level in turn: 19, 18, ..., 2, then 3, 4, 5
  }
  ASSERT_EQ(levelOfDetail, 5u);
  const FrameImage byKeys = readWindow();

  // Both buffers cleared by hand, then one frame of the viewer's own.
  for (int buffer = 0; buffer < 2; ++buffer) {
    glClear(GL_COLOR_BUFFER_BIT);
    glutSwapBuffers();
  }
  onDisplay();
  EXPECT_EQ(byKeys, readWindow());
}

TEST_F(LodKeys, NoKeyEndsTheProgram) {
  // A key that ended the process would end this test binary too.
  for (const unsigned char key : {'\x1b', 'q', 'Q', '\x03', '\x04', '\r'}) {
    onKeyboard(key, 0, 0);
    runLoopOnce();
    EXPECT_EQ(framesJustDrawn, 1) << "key " << int(key);
  }
}

}  // namespace
