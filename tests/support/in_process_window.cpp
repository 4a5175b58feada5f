#include "in_process_window.h"

#include <GL/freeglut.h>
#include <GL/glx.h>

#include <chrono>
#include <thread>

#include "frame_capture.h"
#include "lod_keys.h"
#include "viewer_window.h"

namespace {

int displayCalls = 0;

void countingDisplay() {
  ++displayCalls;
  onDisplay();
}

}  // namespace

void openViewerWindow() {
  static bool opened = false;
  if (opened) {
    return;
  }
  opened = true;
  int argc = 1;
  char name[] = "viewer_under_test";
  char* argv[] = {name, nullptr};
  glutInit(&argc, argv);
  glutInitDisplayMode(windowDisplayMode);
  glutInitWindowSize(windowWidth, windowHeight);
  glutCreateWindow("viewer under test");
  // With no window manager the window would sit at (-1, -1), partly off screen, where the X
  // server refuses to read it back.
  glutPositionWindow(0, 0);
  glutDisplayFunc(countingDisplay);
  glutReshapeFunc(onReshape);
  glutKeyboardFunc(onKeyboard);
  for (int i = 0; i < 500 && displayCalls == 0; ++i) {
    glutMainLoopEvent();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  settleEvents();
}

void settleEvents() {
  using Clock = std::chrono::steady_clock;
  auto quietSince = Clock::now();
  int seen = displayCalls;
  while (Clock::now() - quietSince < std::chrono::milliseconds(150)) {
    glutMainLoopEvent();
    if (displayCalls != seen) {
      seen = displayCalls;
      quietSince = Clock::now();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

int framesDrawn() {
  return displayCalls;
}

FrameImage readWindow() {
  glFinish();
  // freeglut's GLX drawable is the X window itself.
  return captureWindow(glXGetCurrentDisplay(), glXGetCurrentDrawable());
}
