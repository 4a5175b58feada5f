// The docs page's live figures, computed by the program's own curve code: this file is built
// to WebAssembly (the web preset) and exports plain functions over curve/'s controlPoints,
// uniformCubicBasis, segmentPoint and sampleClampedCurve, which docs_figures_page.js draws.
// Nothing here recomputes the curve another way.
#include <emscripten/emscripten.h>

#include <array>
#include <cstddef>
#include <cstdint>

#include "bspline_sampler.h"
#include "control_points.h"
#include "curve_measures.h"

namespace {

// The live level figure's slider stops here; its polyline fits this buffer.
constexpr std::uint32_t largestLevel = 100;
std::array<float, std::size_t{3} * (5 * largestLevel + 1)> polyline{};
CurvePlace place{};

float coordinate(const Point3& p, int axis) {
  return axis == 0 ? p.x : axis == 1 ? p.y : p.z;
}

}  // namespace

extern "C" {

// Control point `index` (0 to 3), coordinate `axis` (0 x, 1 y, 2 z).
EMSCRIPTEN_KEEPALIVE float controlPointCoordinate(int index, int axis) {
  return coordinate(controlPoints[static_cast<std::size_t>(index & 3)], axis);
}

// Looks up the place at u (0 to 5) along the whole curve; the place* functions read it.
EMSCRIPTEN_KEEPALIVE void findPlace(float u) {
  place = curvePlace(u);
}
// Its segment, 1 to 5.
EMSCRIPTEN_KEEPALIVE int placeSegment() {
  return place.segment + 1;
}
EMSCRIPTEN_KEEPALIVE float placeT() {
  return place.t;
}
// Which control point (0 to 3) the segment reads in slot k (0 A, 1 B, 2 C, 3 D).
EMSCRIPTEN_KEEPALIVE int placePoint(int k) {
  return place.pointIndex[static_cast<std::size_t>(k & 3)];
}
// The weight of slot k.
EMSCRIPTEN_KEEPALIVE float placeWeight(int k) {
  const std::array<float, 4> w{place.weights.b0, place.weights.b1, place.weights.b2,
                               place.weights.b3};
  return w[static_cast<std::size_t>(k & 3)];
}
EMSCRIPTEN_KEEPALIVE float placeCoordinate(int axis) {
  return coordinate(place.point, axis);
}

// The largest level the polyline buffer holds.
EMSCRIPTEN_KEEPALIVE std::uint32_t polylineLargestLevel() {
  return largestLevel;
}
// Samples the curve at `level` (2 to polylineLargestLevel()) as the viewer does, into a buffer
// of x, y, z floats; returns its address. vertexCount gives how many vertices it holds.
EMSCRIPTEN_KEEPALIVE const float* samplePolyline(std::uint32_t level) {
  std::size_t i = 0;
  if (level >= 2 && level <= largestLevel) {
    sampleClampedCurve(level, [&](const Point3& p) {
      polyline[i++] = p.x;
      polyline[i++] = p.y;
      polyline[i++] = p.z;
    });
  }
  return polyline.data();
}
EMSCRIPTEN_KEEPALIVE std::uint32_t vertexCount(std::uint32_t level) {
  return curveVertexCount(level);
}
// The largest gap between the polyline at `level` and the curve, in world units.
EMSCRIPTEN_KEEPALIVE double largestGap(std::uint32_t level) {
  return chordError(level);
}
}
