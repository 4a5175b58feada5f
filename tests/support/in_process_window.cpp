#include "in_process_window.h"

#include <GL/freeglut.h>
#include <GL/glx.h>

#include <chrono>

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
  settleEvents();
}

void settleEvents() {
  // GLUT's requests and the events they cause all travel on its own connection: after XSync
  // every event the server has for the window is queued, and one turn of the loop handles
  // them all and draws if they ask for it. A turn's own requests (placing the window, say) cause
  // events that only the next XSync collects, hence two turns in a row that draw nothing, once
  // the window has drawn at all. The time limit only keeps a window that never shows from
  // hanging the test.
  Display* display = glXGetCurrentDisplay();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  int quietTurns = 0;
  while (quietTurns < 2 && std::chrono::steady_clock::now() < deadline) {
    const int before = displayCalls;
    XSync(display, False);
    glutMainLoopEvent();
    quietTurns = displayCalls == before && displayCalls > 0 ? quietTurns + 1 : 0;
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
