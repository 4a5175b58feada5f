// A test fixture that runs the real bspline_viewer under the test's X display, finds its window
// and places it as a window manager would; and at the end closes it as a user does, expecting
// a clean, silent exit.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "frame_image.h"
#include "viewer_child_process.h"
#include "x_session.h"

// True when the viewer under test is the Windows build run by Wine (.ci/test_windows.sh
// sets BSPLINE_VIEWER_UNDER_WINE).
bool underWine();

class RunningViewer : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts a viewer (after the previous one has ended) and waits for its first frame.
  void startViewer();
  // Closes the window with WM_DELETE_WINDOW; the process must exit with 0, having written
  // nothing to stdout or stderr.
  void closeAndExpectCleanExit();

  // The frame on screen once the viewer has drawn everything sent to it so far.
  FrameImage settledFrame();
  // Types a key and waits for the redraw it causes; false when none came.
  bool typeAndWaitForRedraw(unsigned long keysym);

  XSession x;
  std::unique_ptr<ViewerProcess> viewer;
  Window window = None;
  int openedWidth = 0;
  int openedHeight = 0;
  FrameImage startFrame;
};
