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

// The live figures sample at most this level; each buffer holds that many vertices, counted by
// the same curveVertexCount the sampler's own guarantee is stated in.
constexpr std::uint32_t largestLevel = 100;
constexpr auto largestVertexCount = static_cast<std::size_t>(curveVertexCount(largestLevel));
std::array<float, 3 * largestVertexCount> polyline{};
std::array<float, 3 * largestVertexCount> figureCurve{};
CurvePlace place{};

// The point figure's own copy of the points, which the reader moves; the viewer's stay fixed.
std::array<Point3, controlPointCount> figurePoints = controlPoints;

// How the figure's curve reaches its ends: the program's repeated end points (one segment more
// than there are points), the textbook's repeated knots (for four points one Bezier segment),
// or nothing repeated (for four points one segment).
enum Clamping { endPointsRepeated = 0, knotsRepeated = 1, nothingRepeated = 2 };

int segmentsOf(int clamping) {
  return clamping == endPointsRepeated ? curveSegments : plainSegments;
}

// The figure's curve point at parameter t of segment `segment` (0 based).
Point3 figurePoint(int clamping, int segment, float t) {
  if (clamping == knotsRepeated) {
    return textbookClampedPoint(
        figurePoints, (static_cast<float>(segment) + t) / static_cast<float>(plainSegments));
  }
  const auto& p = figurePoints;
  if (clamping == nothingRepeated) {
    // Segment s of these reads points s to s + 3, all in the table.
    const auto first = static_cast<std::size_t>(segment);
    return segmentPoint(p[first], p[first + 1], p[first + 2], p[first + 3], t);
  }
  // As sampleClampedCurve: segment w reads the indices from w + firstSegmentIndex on through the
  // clamped look-up.
  const std::int32_t first = segment + firstSegmentIndex;
  return segmentPoint(p[clampedIndex(first)], p[clampedIndex(first + 1)],
                      p[clampedIndex(first + 2)], p[clampedIndex(first + 3)], t);
}

float coordinate(const Point3& p, int axis) {
  return axis == 0 ? p.x : axis == 1 ? p.y : p.z;
}

}  // namespace

extern "C" {

// Control point `index` (0 to the last, clamped), coordinate `axis` (0 x, 1 y, 2 z).
EMSCRIPTEN_KEEPALIVE float controlPointCoordinate(int index, int axis) {
  return coordinate(controlPointAt(index), axis);
}

// Looks up the place at u (0 to the number of segments) along the whole curve; the place*
// functions read it.
EMSCRIPTEN_KEEPALIVE void findPlace(float u) {
  place = curvePlace(u);
}
// Its segment, 1 to the number of segments.
EMSCRIPTEN_KEEPALIVE int placeSegment() {
  return place.segment + 1;
}
EMSCRIPTEN_KEEPALIVE float placeT() {
  return place.t;
}
// Which control point (its index) the segment reads in slot k (0 A, 1 B, 2 C, 3 D).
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
// The same place on the figure's curve over its moved points: the same four slots and weights.
EMSCRIPTEN_KEEPALIVE float figurePlaceCoordinate(int axis) {
  return coordinate(figurePoint(endPointsRepeated, place.segment, place.t), axis);
}

// The figure's copy of the points: read, move, put back.
EMSCRIPTEN_KEEPALIVE float figurePointCoordinate(int index, int axis) {
  return coordinate(figurePoints[clampedIndex(index)], axis);
}
EMSCRIPTEN_KEEPALIVE void moveFigurePoint(int index, float x, float y) {
  Point3& p = figurePoints[clampedIndex(index)];
  p.x = x;
  p.y = y;
}
EMSCRIPTEN_KEEPALIVE void resetFigurePoints() {
  figurePoints = controlPoints;
}
EMSCRIPTEN_KEEPALIVE int figureSegments(int clamping) {
  return segmentsOf(clamping);
}
// Samples the figure's curve at `level` (2 to polylineLargestLevel()) with `clamping`, `level`
// vertices in each segment and the closing one, into figureVertices(); returns how many, 0 when
// the level is outside that range.
EMSCRIPTEN_KEEPALIVE std::uint32_t sampleFigure(std::uint32_t level, int clamping) {
  if (level < 2 || level > largestLevel) {
    return 0;
  }
  std::size_t i = 0;
  const auto put = [&](const Point3& p) {
    figureCurve[i++] = p.x;
    figureCurve[i++] = p.y;
    figureCurve[i++] = p.z;
  };
  const int segments = segmentsOf(clamping);
  for (int s = 0; s < segments; ++s) {
    for (std::uint32_t j = 0; j < level; ++j) {
      put(figurePoint(clamping, s, static_cast<float>(j) / static_cast<float>(level)));
    }
  }
  // The program's curve closes on the last point itself, as sampleClampedCurve's does.
  put(clamping == endPointsRepeated ? figurePoints.back()
                                    : figurePoint(clamping, segments - 1, 1.0f));
  return static_cast<std::uint32_t>(i / 3);
}
EMSCRIPTEN_KEEPALIVE const float* figureVertices() {
  return figureCurve.data();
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
// As a double, which JavaScript reads as the plain number it is, past 2^32 too.
EMSCRIPTEN_KEEPALIVE double vertexCount(std::uint32_t level) {
  return static_cast<double>(curveVertexCount(level));
}
// The largest gap between the polyline at `level` and the curve, in world units.
EMSCRIPTEN_KEEPALIVE double largestGap(std::uint32_t level) {
  return chordError(level);
}
}
