// The docs page's refinement figure: the viewer's frame at each level as '-' takes it to the
// floor and '+' brings it back, drawn live. The vertices come from the program's own sampler
// and land where the viewer's camera and perspective put them in its window, by the matrices
// that gluLookAt and gluPerspective make from the viewer's own constants; docs_refinement.js
// draws what these functions return. Built into docs_figures.js.
#include <emscripten/emscripten.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "bspline_sampler.h"
#include "control_points.h"
#include "lod_keys.h"
#include "vector3.h"
#include "viewer_window.h"

namespace {

// The camera's axes, as gluLookAt builds them: forward to the target, side = forward x up,
// and up again at right angles to both.
struct Camera {
  Vector eye{cameraEye[0], cameraEye[1], cameraEye[2]};
  Vector forward = normalised(minus({cameraCentre[0], cameraCentre[1], cameraCentre[2]}, eye));
  Vector side = normalised(cross(forward, {cameraUp[0], cameraUp[1], cameraUp[2]}));
  Vector up = cross(side, forward);
};

// Where the viewer's window shows `p`: pixels from its top left, as glReadPixels' rows turned
// over. The perspective divides by the depth in front of the camera; the near and far planes
// change no place in the window.
std::array<double, 2> windowPlace(const Point3& p) {
  static const Camera camera;
  const Vector offset = minus({p.x, p.y, p.z}, camera.eye);
  const double across = dot(offset, camera.side);
  const double height = dot(offset, camera.up);
  const double depth = dot(offset, camera.forward);
  const double pi = std::acos(-1.0);
  const double focal = 1.0 / std::tan(viewAngle * pi / 360.0);
  const double aspect = static_cast<double>(windowWidth) / windowHeight;
  const double x = focal / aspect * across / depth;
  const double y = focal * height / depth;
  return {(x + 1.0) / 2.0 * windowWidth, (1.0 - y) / 2.0 * windowHeight};
}

// The figure shows the levels from the viewer's start to its floor; the buffer holds a frame at
// any level up to this.
constexpr std::uint32_t largestFrameLevel = 100;
std::array<float, 2 * curveVertexCount(largestFrameLevel)> frame{};

}  // namespace

extern "C" {

// The level the viewer starts at, and the lowest that '-' leaves.
EMSCRIPTEN_KEEPALIVE std::uint32_t startLevel() {
  return levelOfDetail;
}
EMSCRIPTEN_KEEPALIVE std::uint32_t floorLevel() {
  return minimumLevelOfDetail;
}
// The viewer's window, in pixels.
EMSCRIPTEN_KEEPALIVE int frameWidth() {
  return windowWidth;
}
EMSCRIPTEN_KEEPALIVE int frameHeight() {
  return windowHeight;
}
// How many control points the frame shows: the table's.
EMSCRIPTEN_KEEPALIVE int framePointCount() {
  return static_cast<int>(controlPointCount);
}
// Control point `index` (0 to the last, clamped) in the window: `axis` 0 across, 1 down.
EMSCRIPTEN_KEEPALIVE float framePoint(int index, int axis) {
  const auto place = windowPlace(controlPointAt(index));
  return static_cast<float>(place[static_cast<std::size_t>(axis & 1)]);
}
// The curve's vertices at `level` (2 to 100) in the window, as x, y pairs, in the order the
// viewer draws them; vertexCount(level) of them. Nothing is written at another level.
EMSCRIPTEN_KEEPALIVE const float* frameVertices(std::uint32_t level) {
  std::size_t i = 0;
  if (level >= minimumLevelOfDetail && level <= largestFrameLevel) {
    sampleClampedCurve(level, [&](const Point3& p) {
      const auto place = windowPlace(p);
      frame[i++] = static_cast<float>(place[0]);
      frame[i++] = static_cast<float>(place[1]);
    });
  }
  return frame.data();
}
}
