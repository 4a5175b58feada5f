// The docs page's lab, computed by curve/'s general evaluator: the reader's points (2 to
// labLargestPointCount()), the degree, the way the ends are made or the knots the reader moved,
// kept here; lab.js draws what these functions return and keeps nothing of the curve itself.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "bspline_evaluator.h"
#include "control_points.h"

namespace {

constexpr int largestPointCount = 16;
constexpr int largestDegree = 5;
// An address may name knots this far from 0 and no further: the lab's knots are small numbers.
constexpr double largestKnot = 1000.0;

struct Lab {
  std::vector<Point3> points{controlPoints.begin(), controlPoints.end()};
  int degree = 3;
  KnotPreset preset = KnotPreset::endPointsRepeated;
  GeneralSpline spline = splineWithPreset(points, degree, preset);
  bool knotsMoved = false;
};
Lab lab;

std::vector<float> vertices;
std::vector<float> weightCurves;
DeBoorConstruction construction;
std::vector<double> weights;
std::vector<double> knotBuffer(largestPointCount + 2 * largestDegree + largestDegree + 1);

// The spline read from the points as they are now, with the knots kept where the reader moved
// them (while their count still fits).
void remake() {
  std::vector<double> moved = lab.spline.knots;
  lab.spline = splineWithPreset(lab.points, lab.degree, lab.preset);
  if (lab.knotsMoved && moved.size() == lab.spline.knots.size()) {
    lab.spline.knots = moved;
  } else {
    lab.knotsMoved = false;
  }
}

// The fewest points the degree and the way of making ends allow.
int fewestPoints(int degree, KnotPreset preset) {
  const bool eachOnce =
      preset == KnotPreset::knotsRepeated || preset == KnotPreset::nothingRepeated;
  return std::max(2, eachOnce ? degree + 1 : 2);
}

float coordinate(const Point3& p, int axis) {
  return axis == 0 ? p.x : axis == 1 ? p.y : p.z;
}

}  // namespace

extern "C" {

// The lab as the page opens it: the program's four points, cubic, its own way of ending.
EMSCRIPTEN_KEEPALIVE void labReset() {
  lab = Lab{};
}
// How many points the program's own table holds: the rows "Show as C++" can hand it.
EMSCRIPTEN_KEEPALIVE int labProgramPointCount() {
  return static_cast<int>(controlPoints.size());
}
EMSCRIPTEN_KEEPALIVE int labLargestPointCount() {
  return largestPointCount;
}
EMSCRIPTEN_KEEPALIVE int labLargestDegree() {
  return largestDegree;
}
EMSCRIPTEN_KEEPALIVE int labFewestPoints() {
  return fewestPoints(lab.degree, lab.preset);
}

// The reader's points.
EMSCRIPTEN_KEEPALIVE int labPointCount() {
  return static_cast<int>(lab.points.size());
}
EMSCRIPTEN_KEEPALIVE float labPointCoordinate(int index, int axis) {
  if (index < 0 || index >= labPointCount()) {
    return 0.0f;
  }
  return coordinate(lab.points[static_cast<std::size_t>(index)], axis);
}
EMSCRIPTEN_KEEPALIVE void labMovePoint(int index, float x, float y) {
  if (index >= 0 && index < labPointCount() && std::isfinite(x) && std::isfinite(y)) {
    lab.points[static_cast<std::size_t>(index)].x = x;
    lab.points[static_cast<std::size_t>(index)].y = y;
    remake();
  }
}
// Adds a point at (x, y, z) before `index` (labPointCount() adds it after the last); returns 1,
// or 0 when the lab is full or the place is not one.
EMSCRIPTEN_KEEPALIVE int labInsertPoint(int index, float x, float y, float z) {
  if (index < 0 || index > labPointCount() || labPointCount() >= largestPointCount ||
      !std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) {
    return 0;
  }
  lab.points.insert(lab.points.begin() + index, Point3{x, y, z});
  remake();
  return 1;
}
// Removes point `index`; returns 1, or 0 when the degree needs every point left.
EMSCRIPTEN_KEEPALIVE int labRemovePoint(int index) {
  if (index < 0 || index >= labPointCount() ||
      labPointCount() <= fewestPoints(lab.degree, lab.preset)) {
    return 0;
  }
  lab.points.erase(lab.points.begin() + index);
  remake();
  return 1;
}
// Forgets every point, for an address to name its own (labInsertPoint); labCheck says whether
// what it named can be drawn.
EMSCRIPTEN_KEEPALIVE void labClearPoints() {
  lab.points.clear();
  lab.knotsMoved = false;
  remake();
}

// The degree, 1 to labLargestDegree(); returns 0 when the points are too few for it.
EMSCRIPTEN_KEEPALIVE int labDegree() {
  return lab.degree;
}
EMSCRIPTEN_KEEPALIVE int labSetDegree(int degree) {
  if (degree < 1 || degree > largestDegree || labPointCount() < fewestPoints(degree, lab.preset)) {
    return 0;
  }
  lab.degree = degree;
  lab.knotsMoved = false;
  remake();
  return 1;
}

// The way the ends are made (KnotPreset: 0 this program's, 1 the textbook's, 2 nothing
// repeated, 3 closed); returns 0 when the points are too few for it at this degree.
EMSCRIPTEN_KEEPALIVE int labPreset() {
  return static_cast<int>(lab.preset);
}
EMSCRIPTEN_KEEPALIVE int labKnotsMoved() {
  return lab.knotsMoved ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE int labSetPreset(int preset) {
  if (preset < 0 || preset > 3 ||
      labPointCount() < fewestPoints(lab.degree, static_cast<KnotPreset>(preset))) {
    return 0;
  }
  lab.preset = static_cast<KnotPreset>(preset);
  lab.knotsMoved = false;
  remake();
  return 1;
}

// The sequence of points the spline reads (each end repeated, or the first few again for a
// closed curve): its length, and which of the reader's points entry j is.
EMSCRIPTEN_KEEPALIVE int labSequenceLength() {
  return static_cast<int>(lab.spline.points.size());
}
EMSCRIPTEN_KEEPALIVE int labSequencePoint(int j) {
  const int n = labPointCount();
  const int p = lab.degree;
  switch (lab.preset) {
    case KnotPreset::endPointsRepeated:
      return std::clamp(j - (p - 1), 0, n - 1);
    case KnotPreset::closed:
      return n > 0 ? j % n : 0;
    default:
      return j;
  }
}

// The knots.
EMSCRIPTEN_KEEPALIVE int labKnotCount() {
  return static_cast<int>(lab.spline.knots.size());
}
EMSCRIPTEN_KEEPALIVE double labKnot(int i) {
  return i >= 0 && i < labKnotCount() ? lab.spline.knots[static_cast<std::size_t>(i)] : 0.0;
}
// Moves knot i to `value`, kept between its neighbours (they may meet it); a move that would
// leave the curve no span to be drawn over is not made. Returns where the knot is.
EMSCRIPTEN_KEEPALIVE double labMoveKnot(int i, double value) {
  if (i < 0 || i >= labKnotCount() || !std::isfinite(value)) {
    return labKnot(i);
  }
  std::vector<double>& t = lab.spline.knots;
  const auto k = static_cast<std::size_t>(i);
  const double low = k > 0 ? t[k - 1] : -largestKnot;
  const double high = k + 1 < t.size() ? t[k + 1] : largestKnot;
  const double before = t[k];
  t[k] = std::clamp(value, low, high);
  if (checkSpline(lab.spline) != SplineError::none) {
    t[k] = before;
  } else {
    lab.knotsMoved = lab.knotsMoved || t[k] != before;
  }
  return t[k];
}
// A buffer of doubles that an address's knots are written into, then taken by labLoadKnots.
EMSCRIPTEN_KEEPALIVE double* labKnotBuffer() {
  return knotBuffer.data();
}
EMSCRIPTEN_KEEPALIVE int labKnotBufferSize() {
  return static_cast<int>(knotBuffer.size());
}
// Takes `count` knots from the buffer; returns the SplineError they would cause (0: taken).
EMSCRIPTEN_KEEPALIVE int labLoadKnots(int count) {
  if (count < 0 || count > labKnotBufferSize()) {
    return static_cast<int>(SplineError::wrongKnotCount);
  }
  GeneralSpline trial = lab.spline;
  trial.knots.assign(knotBuffer.begin(), knotBuffer.begin() + count);
  for (double k : trial.knots) {
    if (std::fabs(k) > largestKnot) {
      return static_cast<int>(SplineError::knotNotFinite);
    }
  }
  const SplineError error = checkSpline(trial);
  if (error == SplineError::none) {
    lab.spline = trial;
    lab.knotsMoved = true;
  }
  return static_cast<int>(error);
}

// Whether the spline can be drawn (a SplineError, 0 when it can), and the sentence for an error.
EMSCRIPTEN_KEEPALIVE int labCheck() {
  if (labPointCount() < 2 || labPointCount() > largestPointCount) {
    return static_cast<int>(SplineError::tooFewPoints);
  }
  return static_cast<int>(checkSpline(lab.spline));
}
EMSCRIPTEN_KEEPALIVE const char* labErrorMessage(int error) {
  return splineErrorMessage(static_cast<SplineError>(error));
}

EMSCRIPTEN_KEEPALIVE double labDomainStart() {
  return labCheck() == 0 ? domainStart(lab.spline) : 0.0;
}
EMSCRIPTEN_KEEPALIVE double labDomainEnd() {
  return labCheck() == 0 ? domainEnd(lab.spline) : 0.0;
}
EMSCRIPTEN_KEEPALIVE int labSegments() {
  return static_cast<int>(segmentCount(lab.spline));
}
// How many vertices the program would draw for these points at `level`: as its sampler does, a
// cubic with the end points repeated, level in each segment and the closing one (for its own
// four points, curveVertexCount(level)).
EMSCRIPTEN_KEEPALIVE int labProgramVertexCount(std::uint32_t level) {
  constexpr int programDegree = 3;  // sampleClampedCurve draws cubics
  const GeneralSpline own =
      splineWithPreset(lab.points, programDegree, KnotPreset::endPointsRepeated);
  std::size_t count = 0;
  sampleSpline(own, level, [&](const Point3&) { ++count; });
  return static_cast<int>(count);
}

// Samples the curve at `level` per segment into labVertices(); returns how many vertices.
EMSCRIPTEN_KEEPALIVE int labSample(std::uint32_t level) {
  vertices.clear();
  if (labCheck() != 0 || level < 1 || level > 1000) {
    return 0;
  }
  sampleSpline(lab.spline, level, [](const Point3& p) {
    vertices.insert(vertices.end(), {p.x, p.y, p.z});
  });
  return static_cast<int>(vertices.size() / 3);
}
EMSCRIPTEN_KEEPALIVE const float* labVertices() {
  return vertices.data();
}

// Every basis function over the domain at `samples` + 1 evenly spaced u: row s holds the
// weights of the labSequenceLength() entries at the s-th u. Returns the row length.
EMSCRIPTEN_KEEPALIVE int labSampleWeights(int samples) {
  weightCurves.clear();
  if (labCheck() != 0 || samples < 1 || samples > 2000) {
    return 0;
  }
  const double a = domainStart(lab.spline);
  const double b = domainEnd(lab.spline);
  std::vector<double> row;
  for (int s = 0; s <= samples; ++s) {
    basisWeights(lab.spline, a + (b - a) * s / samples, row);
    for (double w : row) {
      weightCurves.push_back(static_cast<float>(w));
    }
  }
  return labSequenceLength();
}
EMSCRIPTEN_KEEPALIVE const float* labWeightCurves() {
  return weightCurves.data();
}

// At u: de Boor's construction and the weights. Returns a SplineError (0: made).
EMSCRIPTEN_KEEPALIVE int labAt(double u) {
  if (labCheck() != 0) {
    return labCheck();
  }
  const SplineError error = deBoorConstruction(lab.spline, u, construction);
  if (error == SplineError::none) {
    basisWeights(lab.spline, u, weights);
  }
  return static_cast<int>(error);
}
// The knot span u lies in: knots[span] <= u < knots[span + 1] (at the end, <=).
EMSCRIPTEN_KEEPALIVE int labSpan() {
  return static_cast<int>(construction.span);
}
// Round r's point i (round 0: the degree + 1 points the span reads; the last round: the
// curve's point), coordinate `axis`.
EMSCRIPTEN_KEEPALIVE float labRoundPoint(int r, int i, int axis) {
  if (r < 0 || r > construction.degree || i < 0 || i > construction.degree - r ||
      construction.roundStart(r) + static_cast<std::size_t>(i) >= construction.rounds.size()) {
    return 0.0f;  // also before any construction was made
  }
  return coordinate(construction.at(r, i), axis);
}
// The weight of sequence entry j at u.
EMSCRIPTEN_KEEPALIVE double labWeight(int j) {
  return j >= 0 && j < static_cast<int>(weights.size()) ? weights[static_cast<std::size_t>(j)]
                                                        : 0.0;
}
}
