// The real bspline_viewer under Xvfb, driven as a user and a window manager drive it.
#include <X11/keysym.h>

#include <vector>

#include "control_points.h"
#include "curve_on_screen.h"
#include "projection_oracle.h"
#include "running_viewer_fixture.h"
#include "window_visual.h"

namespace {

using std::chrono::seconds;

// Every control point that the frame's projection puts inside the window is green there.
void expectControlPointsGreen(const FrameImage& frame) {
  int inside = 0;
  for (std::size_t i = 0; i < controlPointCount; ++i) {
    const glm::vec2 p = projectToScreen(controlPoints[i], frame.width, frame.height);
    if (p.x < 1 || p.y < 1 || p.x > static_cast<float>(frame.width - 2) ||
        p.y > static_cast<float>(frame.height - 2)) {
      continue;  // a narrow window crops the outer points
    }
    ++inside;
    EXPECT_TRUE(hasPixelNear(frame, p.x, p.y, 1, isGreen))
        << "control point " << i << " in a " << frame.width << "x" << frame.height << " frame";
  }
  EXPECT_GE(inside, 2) << "in a " << frame.width << "x" << frame.height << " frame";
}

TEST_F(RunningViewer, OpensItsTitledWindowAt640By480) {
  // Written out, not taken from the viewer's code: this is what the user must see.
  EXPECT_EQ(x.titleOf(window), "Clamped B-Spline Curve: +/- to Change Level of Detail");
  EXPECT_EQ(openedWidth, 640);
  EXPECT_EQ(openedHeight, 480);
}

// Under Xvfb a single-buffered window ends up showing the same final frame, so only the visual
// it was created with tells: on a real display, single buffering flickers while redrawing.
TEST_F(RunningViewer, DrawsIntoADoubleBufferedRgbaWindow) {
  if (underWine()) {
    // Wine gives its X window a visual of its own choosing, whatever pixel format the Windows
    // program asked for: a single-buffered build passes there too, so the check means nothing.
    GTEST_SKIP() << "Wine's X window does not show the program's pixel format";
  }
  const WindowVisual visual = windowVisual(x.display(), window);
  ASSERT_TRUE(visual.known) << "GLX could not describe the window's visual";
  EXPECT_TRUE(visual.doubleBuffered);
  EXPECT_TRUE(visual.rgba);
}

TEST_F(RunningViewer, ShowsPolygonCurveAndPointsOnBlack) {
  const FrameImage& frame = startFrame;
  ASSERT_EQ(frame.width, 640);
  EXPECT_TRUE(isBlack(frame.at(0, 0)));
  EXPECT_TRUE(isBlack(frame.at(639, 479)));
  EXPECT_GT(countPixels(frame, isBlack), 0.97 * 640 * 480);
  EXPECT_GT(countPixels(frame, isPurple), 100);
  // The whole start-up curve is there: every chord of the strip shows green.
  const std::vector<glm::vec2> curve = curveOnScreen(20, 640, 480);
  EXPECT_EQ(greenChordMiddles(frame, curve), static_cast<int>(curve.size()) - 1);
  expectControlPointsGreen(frame);
}

TEST_F(RunningViewer, FollowsTheWindowWhenResized) {
  if (underWine()) {
    // Wine 10 (Debian 13), with no window manager, does not pass a resize made by another X
    // client on to the Windows window: its OpenGL child window stays 640 x 480 and the program
    // is never told. Resizing is proven natively; under Wine the window keeps its size.
    GTEST_SKIP() << "Wine does not hand an outside resize to the Windows window";
  }
  struct Size {
    unsigned width, height;
  };
  for (const Size s : {Size{1200, 300}, Size{320, 700}, Size{640, 1}, Size{640, 480}}) {
    x.moveResize(window, 0, 0, s.width, s.height);
    const FrameImage frame = settledFrame();
    ASSERT_TRUE(viewer->running()) << "after resizing to " << s.width << "x" << s.height;
    if (s.height > 1) {
      expectControlPointsGreen(frame);
    }
  }
  // Back at the first size, the view is where it started: no drift.
  EXPECT_EQ(settledFrame(), startFrame);
}

TEST_F(RunningViewer, RedrawsWhenExposed) {
  // Covering and uncovering the window makes the X server ask for its contents again. Nothing
  // asks for a frame while it is covered, so the next redraw is the one uncovering causes.
  x.waitUntilCaughtUp(window);
  const Window cover = XCreateSimpleWindow(x.display(), DefaultRootWindow(x.display()), 0, 0, 640,
                                           480, 0, 0, 0xffffff);
  XMapRaised(x.display(), cover);
  XSync(x.display(), False);
  XDestroyWindow(x.display(), cover);
  XSync(x.display(), False);
  EXPECT_TRUE(x.waitForRedraw(seconds(5)));
  EXPECT_EQ(settledFrame(), startFrame);
}

TEST_F(RunningViewer, PlusMakesTheCurveFiner) {
  ASSERT_TRUE(typeAndWaitForRedraw(XK_plus));
  const FrameImage finer = settledFrame();
  EXPECT_NE(finer, startFrame);
  const std::vector<glm::vec2> curve = curveOnScreen(21, 640, 480);
  EXPECT_EQ(greenChordMiddles(finer, curve), static_cast<int>(curve.size()) - 1);
}

TEST_F(RunningViewer, MinusStopsAtTheCoarsestCurve) {
  // The curve at the floor cuts corners that the start-up curve rounds: its chord middles are
  // mostly off the start-up curve (fewer than four in five on it).
  const std::vector<glm::vec2> coarse = curveOnScreen(2, 640, 480);
  const int chords = static_cast<int>(coarse.size()) - 1;
  EXPECT_LT(greenChordMiddles(startFrame, coarse), chords * 4 / 5);

  for (int i = 0; i < 18; ++i) {
    ASSERT_TRUE(typeAndWaitForRedraw(XK_minus)) << "press " << i + 1;
  }
  const FrameImage atFloor = settledFrame();
  EXPECT_EQ(greenChordMiddles(atFloor, coarse), chords);
  expectControlPointsGreen(atFloor);

  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(typeAndWaitForRedraw(XK_minus)) << "press past the floor " << i + 1;
  }
  EXPECT_EQ(settledFrame(), atFloor);
}

TEST_F(RunningViewer, OtherKeysRedrawTheSameFrameAndKeepTheWindowOpen) {
  for (const unsigned long keysym : {XK_a, XK_Q, XK_equal, XK_Escape, XK_space, XK_Return}) {
    ASSERT_TRUE(typeAndWaitForRedraw(keysym)) << "no redraw after keysym " << keysym;
    EXPECT_EQ(settledFrame(), startFrame) << "keysym " << keysym;
    EXPECT_TRUE(viewer->running()) << "keysym " << keysym;
    EXPECT_TRUE(x.exists(window)) << "keysym " << keysym;
  }
}

}  // namespace
