#include "running_viewer_fixture.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "frame_capture.h"
#include "viewer_window.h"

using std::chrono::seconds;

bool underWine() {
  return std::getenv("BSPLINE_VIEWER_UNDER_WINE") != nullptr;
}

namespace {

// Under Wine, freeglut's Windows code takes the DISPLAY variable that Wine's own X11 driver
// needs for a Windows display name, fails to open it and says so before carrying on. That
// notice is the platform's, not the program's: on Windows itself DISPLAY is not set. It is the
// only output let through, and only there.
std::string withoutWineNotice(const std::string& output) {
  const char* notice =
      ": fgPlatformInitialize: CreateDC failed, Screen size info may be incorrect\r\n"
      "This is quite likely caused by a bad '-display' parameter\r\n";
  const std::string::size_type at = output.find(notice);
  if (!underWine() || output.rfind("freeglut (", 0) != 0 || at == std::string::npos ||
      at + std::strlen(notice) != output.size() || output.find('\n') < at) {
    return output;
  }
  return "";
}

}  // namespace

void RunningViewer::SetUp() {
  ASSERT_NE(x.display(), nullptr) << "no X display: run the tests through scripts/test.sh";
  startViewer();
}

void RunningViewer::TearDown() {
  if (window != None && viewer && viewer->running()) {
    closeAndExpectCleanExit();
  }
}

void RunningViewer::startViewer() {
  viewer = std::make_unique<ViewerProcess>();
  ASSERT_GT(viewer->pid(), 0) << "could not start " << viewerExecutable();
  window = x.waitForWindow(windowTitle, seconds(10));
  ASSERT_NE(window, None) << "no window titled \"" << windowTitle << "\"";
  x.watchRedraws(window);
  // Without a window manager the window sits at (-1, -1), partly off screen, where it cannot
  // be read back; place it as a window manager would, at its own size.
  XWindowAttributes attributes;
  XGetWindowAttributes(x.display(), window, &attributes);
  openedWidth = attributes.width;
  openedHeight = attributes.height;
  x.moveResize(window, 0, 0, static_cast<unsigned>(openedWidth),
               static_cast<unsigned>(openedHeight));
  startFrame = settledFrame();
  ASSERT_GT(countPixels(startFrame, isGreen), 0) << "the first frame never appeared";
}

void RunningViewer::closeAndExpectCleanExit() {
  x.requestClose(window);
  EXPECT_EQ(viewer->waitForExit(seconds(10)), 0) << "closing the window must end it with 0";
  EXPECT_EQ(viewer->standardOutput(), "");
  EXPECT_EQ(withoutWineNotice(viewer->standardError()), "");
  window = None;
}

FrameImage RunningViewer::settledFrame() {
  // Should the viewer stop drawing, the frame taken anyway fails the test's own checks.
  x.waitUntilCaughtUp(window);
  return captureWindow(x.display(), window);
}

bool RunningViewer::typeAndWaitForRedraw(unsigned long keysym) {
  x.typeKey(window, keysym);
  return x.waitForRedraw(seconds(5));
}
