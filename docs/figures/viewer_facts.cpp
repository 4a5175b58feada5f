// Prints what the viewer's own code sets, for the docs' numbers (scripts/figures.sh fills them
// into the primer; tests/checks/check_docs_numbers.py checks the README and the manual page):
//   start L          the level at start-up
//   plus L           after one '+' from there
//   minus L          after one '-' from there
//   floor L          where '-', pressed again and again, stops
//   ceiling L        where '+' stops
//   window W H       the window's size in pixels
//   camera X Y Z     where the camera stands, from the view applyCamera sets
//   view-angle DEG   the perspective's angle from the bottom of the window to its top
//   point-size PX    the control points' size, as a frame sets it
//   polygon R G B    the control polygon's colour as an 8-bit frame holds it, 0 to 255
//   reach X Y ...    how far the window reaches in the plane z = 0, where the shipped P0 and P2
//                    lie: the world points its bottom-left, bottom-right, top-right and top-left
//                    corners show there, x and y of each (a control point outside the window
//                    is clipped away, as OpenGL clips)
// It opens a window of the viewer's (on an X display): each key asks GLUT for a redraw, and the
// camera, projection and point size are read back from OpenGL after the viewer's own calls.
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "control_points.h"
#include "glut_header.h"
#include "lod_keys.h"
#include "viewer_window.h"

namespace {

std::uint32_t afterKey(std::uint32_t from, unsigned char key) {
  levelOfDetail = from;
  onKeyboard(key, 0, 0);
  return levelOfDetail;
}

void printKeys() {
  const std::uint32_t start = levelOfDetail;
  std::printf("start %u\nplus %u\nminus %u\n", start, afterKey(start, '+'), afterKey(start, '-'));
  std::uint32_t level = start;
  for (std::uint32_t lower = afterKey(level, '-'); lower != level; lower = afterKey(level, '-')) {
    level = lower;
  }
  std::printf("floor %u\n", level);
  const std::uint32_t top = std::numeric_limits<std::uint32_t>::max();
  std::printf("ceiling %u\n", afterKey(top, '+'));
  levelOfDetail = start;
}

// The camera's place: the model-view matrix is a rotation R, then a move t, so the point it
// takes to the origin is -Rᵀt.
void printCamera() {
  onReshape(windowWidth, windowHeight);
  beginFrame();
  std::array<GLdouble, 16> m{};  // column by column
  glGetDoublev(GL_MODELVIEW_MATRIX, m.data());
  std::array<double, 3> eye{};
  for (std::size_t i = 0; i < 3; ++i) {
    eye[i] = -(m[4 * i] * m[12] + m[4 * i + 1] * m[13] + m[4 * i + 2] * m[14]);
  }
  std::printf("camera %.4g %.4g %.4g\n", eye[0], eye[1], eye[2]);
  std::array<GLdouble, 16> p{};
  glGetDoublev(GL_PROJECTION_MATRIX, p.data());
  // The perspective's second diagonal entry is the cotangent of half the vertical angle.
  std::printf("view-angle %.4g\n", 2 * std::atan(1 / p[5]) * 180 / std::acos(-1.0));
  GLfloat size = 0;
  glGetFloatv(GL_POINT_SIZE, &size);
  std::printf("point-size %g\n", static_cast<double>(size));
  // glColor3fv's floats as the frame's bytes, rounded to the nearest (0.3 of 255 is 76.5: 77).
  std::printf("polygon %ld %ld %ld\n", std::lround(polygonColour[0] * 255.0f),
              std::lround(polygonColour[1] * 255.0f), std::lround(polygonColour[2] * 255.0f));
  // Each corner's line of sight, from the near plane to the far one, met with z = 0.
  std::array<GLdouble, 16> modelView{};
  std::array<GLint, 4> viewport{};
  glGetDoublev(GL_MODELVIEW_MATRIX, modelView.data());
  glGetIntegerv(GL_VIEWPORT, viewport.data());
  std::printf("reach");
  const std::array<std::array<double, 2>, 4> corners{
      {{0.0, 0.0}, {1.0, 0.0}, {1.0, 1.0}, {0.0, 1.0}}};
  for (const auto& corner : corners) {
    const double wx = viewport[0] + corner[0] * viewport[2];
    const double wy = viewport[1] + corner[1] * viewport[3];
    struct WorldPoint {
      GLdouble x, y, z;
    };
    std::array<WorldPoint, 2> ends{};  // on the near plane, on the far one
    for (std::size_t depth = 0; depth < 2; ++depth) {
      gluUnProject(wx, wy, static_cast<double>(depth), modelView.data(), p.data(), viewport.data(),
                   &ends[depth].x, &ends[depth].y, &ends[depth].z);
    }
    const double along = ends[0].z / (ends[0].z - ends[1].z);
    std::printf(" %.2f %.2f", ends[0].x + along * (ends[1].x - ends[0].x),
                ends[0].y + along * (ends[1].y - ends[0].y));
  }
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  glutInit(&argc, argv);
  glutInitDisplayMode(windowDisplayMode);
  glutInitWindowSize(windowWidth, windowHeight);
  glutCreateWindow(windowTitle);
  printKeys();
  std::printf("window %d %d\n", windowWidth, windowHeight);
  printCamera();
  return 0;
}
