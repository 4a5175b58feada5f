// Prints where the viewer's own camera and projection put the control points and the curve's
// vertices in its 640 x 480 window, in pixels from the window's top left, for the labels and
// marks the figures draw over its frames:
//   frame_points LEVEL   a line "Pk x y" for each control point, P0 first, then "vertex x y"
//                        for each vertex at LEVEL
// It opens a window of the viewer's (on an X display), sets it up with the viewer's onReshape
// and applyCamera, and asks GLU where each point lands.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bspline_sampler.h"
#include "control_points.h"
#include "glut_header.h"
#include "viewer_window.h"

namespace {

struct Projection {
  std::array<GLdouble, 16> modelView{};
  std::array<GLdouble, 16> projection{};
  std::array<GLint, 4> viewport{};
};

void print(const char* name, const Projection& view, const Point3& p) {
  GLdouble x = 0;
  GLdouble y = 0;
  GLdouble z = 0;
  gluProject(p.x, p.y, p.z, view.modelView.data(), view.projection.data(), view.viewport.data(), &x,
             &y, &z);
  std::printf("%s %.2f %.2f\n", name, x, static_cast<double>(windowHeight) - y);
}

}  // namespace

int main(int argc, char** argv) {
  const long level = argc == 2 ? std::strtol(argv[1], nullptr, 10) : 0;
  if (level < 2 || level > 100000) {
    std::fprintf(stderr, "usage: %s LEVEL (2 to 100000)\n", argv[0]);
    return 2;
  }
  glutInit(&argc, argv);
  glutInitDisplayMode(windowDisplayMode);
  glutInitWindowSize(windowWidth, windowHeight);
  glutCreateWindow(windowTitle);
  onReshape(windowWidth, windowHeight);
  applyCamera();

  Projection view;
  glGetDoublev(GL_MODELVIEW_MATRIX, view.modelView.data());
  glGetDoublev(GL_PROJECTION_MATRIX, view.projection.data());
  glGetIntegerv(GL_VIEWPORT, view.viewport.data());
  for (std::size_t i = 0; i < controlPointCount; ++i) {
    const std::string name = "P" + std::to_string(i);
    print(name.c_str(), view, controlPoints[i]);
  }
  sampleClampedCurve(static_cast<std::uint32_t>(level),
                     [&](const Point3& p) { print("vertex", view, p); });
  return 0;
}
