// The viewer's projection and frame, on a real OpenGL context (Mesa under Xvfb).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/type_ptr.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "bspline_sampler.h"
#include "control_points.h"
#include "curve_on_screen.h"
#include "feedback.h"
#include "glut_header.h"
#include "in_process_window.h"
#include "projection_oracle.h"
#include "sampled_curve.h"
#include "saved_level_of_detail.h"
#include "viewer_window.h"

namespace {

glm::mat4 currentMatrix(GLenum which) {
  glm::mat4 m;
  glGetFloatv(which, glm::value_ptr(m));  // both OpenGL and GLM are column-major
  return m;
}

void expectMatrixNear(const glm::mat4& actual, const glm::mat4& expected) {
  for (int c = 0; c < 4; ++c) {
    for (int r = 0; r < 4; ++r) {
      EXPECT_NEAR(actual[c][r], expected[c][r], 1e-5f) << "column " << c << " row " << r;
    }
  }
}

class ViewerWindow : public testing::Test {
 protected:
  void SetUp() override {
    openViewerWindow();
    onReshape(windowWidth, windowHeight);
  }

 private:
  SavedLevelOfDetail savedLevel;
};

struct ReshapeCase {
  int width, height;
  int viewportHeight;  // what the viewport gets: height, or 1 for a collapsed window
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ReshapeCase& c, std::ostream* out) {
  *out << c.width << "x" << c.height;
}

class Reshape : public ViewerWindow, public testing::WithParamInterface<ReshapeCase> {};

TEST_P(Reshape, MatchesViewportAndPerspectiveToTheWindow) {
  const ReshapeCase c = GetParam();
  onReshape(c.width, c.height);

  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(viewport[0], 0);
  EXPECT_EQ(viewport[1], 0);
  EXPECT_EQ(viewport[2], c.width);
  EXPECT_EQ(viewport[3], c.viewportHeight);

  expectMatrixNear(currentMatrix(GL_PROJECTION_MATRIX),
                   expectedProjection(c.width, c.viewportHeight));

  // onDisplay never selects a matrix: reshape must leave a clean model-view current.
  GLint mode = 0;
  glGetIntegerv(GL_MATRIX_MODE, &mode);
  EXPECT_EQ(mode, GL_MODELVIEW);
  expectMatrixNear(currentMatrix(GL_MODELVIEW_MATRIX), glm::mat4(1.0f));
}

INSTANTIATE_TEST_SUITE_P(Sizes, Reshape,
                         testing::Values(ReshapeCase{640, 480, 480}, ReshapeCase{1920, 240, 240},
                                         ReshapeCase{200, 900, 900}, ReshapeCase{300, 0, 1},
                                         ReshapeCase{1, 1, 1}),
                         [](const testing::TestParamInfo<ReshapeCase>& info) {
                           return std::to_string(info.param.width) + "x" +
                                  std::to_string(info.param.height);
                         });

TEST_F(ViewerWindow, WideningKeepsTheVerticalFieldOfView) {
  onReshape(640, 480);
  const glm::mat4 normal = currentMatrix(GL_PROJECTION_MATRIX);
  onReshape(1280, 480);
  const glm::mat4 wide = currentMatrix(GL_PROJECTION_MATRIX);
  EXPECT_FLOAT_EQ(wide[1][1], normal[1][1]);         // same vertical scale: 1 / tan(22.5 deg)
  EXPECT_FLOAT_EQ(wide[0][0], normal[0][0] / 2.0f);  // twice as much seen across
  EXPECT_NEAR(normal[1][1], 1.0f / std::tan(glm::radians(22.5f)), 1e-5f);
}

TEST_F(ViewerWindow, ManyResizesAndFramesDoNotDriftTheView) {
  for (int i = 0; i < 200; ++i) {
    onReshape(100 + 7 * i, (i % 5 == 0) ? 0 : 50 + 3 * i);
    onDisplay();
  }
  onReshape(windowWidth, windowHeight);
  onDisplay();
  expectMatrixNear(currentMatrix(GL_PROJECTION_MATRIX),
                   expectedProjection(windowWidth, windowHeight));
  expectMatrixNear(currentMatrix(GL_MODELVIEW_MATRIX), expectedCamera());
}

// What OpenGL received for one frame, checked against positions projected independently.
class Frame : public ViewerWindow {
 protected:
  void SetUp() override {
    // Feedback mode and the pixels both leave out what is clipped.
    const std::string outside = controlPointsOutsideWindow(windowWidth, windowHeight);
    ASSERT_TRUE(outside.empty()) << "a control point lies outside the window, where OpenGL "
                                    "clips it and the frame cannot be checked whole: "
                                 << outside;
    ViewerWindow::SetUp();
  }

  static void expectAt(const FeedbackVertex& v, const Point3& p, const char* what, std::size_t i) {
    const glm::vec3 w = projectToWindow(p, windowWidth, windowHeight);
    EXPECT_NEAR(v.x, w.x, 0.01f) << what << " " << i;
    EXPECT_NEAR(v.y, w.y, 0.01f) << what << " " << i;
  }
  static void expectColour(const FeedbackVertex& v, float r, float g, float b, const char* what) {
    EXPECT_NEAR(v.r, r, 1e-3f) << what;
    EXPECT_NEAR(v.g, g, 1e-3f) << what;
    EXPECT_NEAR(v.b, b, 1e-3f) << what;
  }
};

TEST_F(Frame, DrawsPolygonThenCurveThenPointsWhereTheyProject) {
  const std::vector<FeedbackPrimitive> frame = captureFeedback(onDisplay);
  ASSERT_EQ(frame.size(), 3u);

  const FeedbackPrimitive& polygon = frame[0];
  EXPECT_EQ(polygon.mode, GLenum(GL_LINE_STRIP));
  ASSERT_EQ(polygon.vertices.size(), controlPointCount);
  for (std::size_t i = 0; i < controlPointCount; ++i) {
    expectAt(polygon.vertices[i], controlPoints[i], "polygon vertex", i);
    expectColour(polygon.vertices[i], 0.3f, 0.0f, 0.5f, "polygon");
  }

  const FeedbackPrimitive& curve = frame[1];
  EXPECT_EQ(curve.mode, GLenum(GL_LINE_STRIP));
  const std::vector<Point3> expected = sampledCurve(20);
  ASSERT_EQ(curve.vertices.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    expectAt(curve.vertices[i], expected[i], "curve vertex", i);
    expectColour(curve.vertices[i], 0.0f, 1.0f, 0.0f, "curve");
  }
  expectAt(curve.vertices.front(), controlPoints[0], "curve start", 0);
  expectAt(curve.vertices.back(), controlPoints.back(), "curve end", expected.size() - 1);

  const FeedbackPrimitive& points = frame[2];
  EXPECT_EQ(points.mode, GLenum(GL_POINTS));
  ASSERT_EQ(points.vertices.size(), controlPointCount);
  for (std::size_t i = 0; i < controlPointCount; ++i) {
    expectAt(points.vertices[i], controlPoints[i], "point", i);
    expectColour(points.vertices[i], 0.0f, 1.0f, 0.0f, "point");
  }
}

TEST_F(Frame, CurveFollowsTheLevelOfDetail) {
  for (const std::uint32_t level : {2u, 21u, 500u}) {
    levelOfDetail = level;
    const std::vector<FeedbackPrimitive> frame = captureFeedback(onDisplay);
    ASSERT_EQ(frame.size(), 3u);
    EXPECT_EQ(frame[1].vertices.size(), curveVertexCount(level)) << "level " << level;
    expectAt(frame[1].vertices.back(), controlPoints.back(), "curve end at level", level);
  }
}

// Pixels read back from the window: where the colours actually land.
class FramePixels : public Frame {
 protected:
  void SetUp() override {
    Frame::SetUp();
    onDisplay();
    image = readWindow();
  }
  FrameImage image;
};

TEST_F(FramePixels, BackgroundIsBlack) {
  ASSERT_EQ(image.width, windowWidth);
  ASSERT_EQ(image.height, windowHeight);
  for (auto [x, y] : {std::pair{0, 0},
                      {windowWidth - 1, 0},
                      {0, windowHeight - 1},
                      {windowWidth - 1, windowHeight - 1},
                      {windowWidth / 2, windowHeight - 40}}) {
    EXPECT_TRUE(isBlack(image.at(x, y))) << "at " << x << "," << y;
  }
  // Thin lines and four points cover only a sliver of the window.
  EXPECT_GT(countPixels(image, isBlack), 0.97 * windowWidth * windowHeight);
}

TEST_F(FramePixels, CurveAndPointsAreGreenWhereTheyProject) {
  // Every chord of the start-up curve shows green at its middle.
  EXPECT_EQ(greenChordMiddles(image, curveOnScreen(20, windowWidth, windowHeight)),
            static_cast<int>(curveVertexCount(20) - 1));
  for (std::size_t i = 0; i < controlPointCount; ++i) {
    const glm::vec2 p = projectToScreen(controlPoints[i], windowWidth, windowHeight);
    EXPECT_TRUE(hasPixelNear(image, p.x, p.y, 1, isGreen)) << "control point " << i;
  }
  // P1 and P2 lie off the curve, so the green around them is the point alone: 3 x 3 pixels.
  for (const std::size_t i : {1, 2}) {
    const glm::vec2 p = projectToScreen(controlPoints[i], windowWidth, windowHeight);
    EXPECT_EQ(countPixelsNear(image, p.x, p.y, 3, isGreen), 9) << "control point " << i;
  }
}

TEST_F(FramePixels, PolygonIsPurpleWhereTheCurveDoesNotCoverIt) {
  // Sample each polygon edge; skip places within a few pixels of the curve, which is drawn over
  // the polygon and hides it there.
  const std::vector<glm::vec2> curve = curveOnScreen(20, windowWidth, windowHeight);
  auto nearCurve = [&](glm::vec2 q) {
    return std::any_of(curve.begin(), curve.end(),
                       [&](const glm::vec2& c) { return glm::distance(c, q) < 6.0f; });
  };
  int checked = 0;
  for (std::size_t e = 0; e + 1 < controlPointCount; ++e) {
    const glm::vec2 a = projectToScreen(controlPoints[e], windowWidth, windowHeight);
    const glm::vec2 b = projectToScreen(controlPoints[e + 1], windowWidth, windowHeight);
    for (int tenth = 1; tenth < 10; ++tenth) {
      const float f = static_cast<float>(tenth) / 10.0f;
      const glm::vec2 q = a + (b - a) * f;
      if (nearCurve(q)) {
        continue;
      }
      ++checked;
      EXPECT_TRUE(hasPixelNear(image, q.x, q.y, 1, isPurple)) << "edge " << e << " at " << f;
    }
  }
  EXPECT_GE(checked, 10);  // most of the polygon is clear of the curve
}

}  // namespace
