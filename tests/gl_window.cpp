#include "gl_window.h"

#include <GL/freeglut.h>
#include <GL/glx.h>

#include <chrono>
#include <thread>

#include "lod_keys.h"
#include "viewer_window.h"
#include "x_capture.h"

namespace {

int displayCalls = 0;

void countingDisplay() {
  ++displayCalls;
  onDisplay();
}

bool sameVertex(const FeedbackVertex& a, const FeedbackVertex& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z && a.r == b.r && a.g == b.g && a.b == b.b &&
         a.a == b.a;
}

}  // namespace

void openViewerWindow() {
  static bool opened = false;
  if (opened) {
    return;
  }
  opened = true;
  int argc = 1;
  char name[] = "viewer_tests";
  char* argv[] = {name, nullptr};
  glutInit(&argc, argv);
  glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE);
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

std::vector<FeedbackPrimitive> captureFeedback(const std::function<void()>& draw) {
  // Room for about a million line vertices; a too-small buffer shows as size -1.
  static std::vector<GLfloat> buffer(16 << 20);
  glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR, buffer.data());
  glRenderMode(GL_FEEDBACK);
  draw();
  const GLint size = glRenderMode(GL_RENDER);

  std::vector<FeedbackPrimitive> primitives;
  if (size < 0) {
    return primitives;  // overflow; the caller's expectations will fail
  }
  // GL_3D_COLOR in RGBA mode: x, y, z, then r, g, b, a.
  auto vertexAt = [&](GLint i) {
    const GLfloat* v = &buffer[static_cast<std::size_t>(i)];
    return FeedbackVertex{v[0], v[1], v[2], v[3], v[4], v[5], v[6]};
  };
  constexpr GLint vertexSize = 7;
  for (GLint i = 0; i < size;) {
    const auto token = static_cast<GLint>(buffer[static_cast<std::size_t>(i++)]);
    if (token == GL_LINE_RESET_TOKEN || token == GL_LINE_TOKEN) {
      // Mesa does not always mark a new strip with a reset token, so a line whose first vertex
      // is not where the current strip ends starts a new strip.
      const FeedbackVertex from = vertexAt(i);
      const bool continues = token == GL_LINE_TOKEN && !primitives.empty() &&
                             primitives.back().mode == GL_LINE_STRIP &&
                             sameVertex(primitives.back().vertices.back(), from);
      if (!continues) {
        primitives.push_back({GL_LINE_STRIP, {from}});
      }
      primitives.back().vertices.push_back(vertexAt(i + vertexSize));
      i += 2 * vertexSize;
    } else if (token == GL_POINT_TOKEN) {
      if (primitives.empty() || primitives.back().mode != GL_POINTS) {
        primitives.push_back({GL_POINTS, {}});
      }
      primitives.back().vertices.push_back(vertexAt(i));
      i += vertexSize;
    } else if (token == GL_PASS_THROUGH_TOKEN) {
      i += 1;
    } else {
      // Polygons, bitmaps and pixel transfers: the viewer draws none, so record them as such.
      primitives.push_back({static_cast<GLenum>(token), {}});
      break;
    }
  }
  return primitives;
}

FrameImage readWindow() {
  glFinish();
  // freeglut's GLX drawable is the X window itself.
  return captureWindow(glXGetCurrentDisplay(), glXGetCurrentDrawable());
}
