// Prints the program's own numbers for the figures of docs/how-it-works.md, as gnuplot data:
//   curve_data weights STEPS   t, b0, b1, b2, b3 from uniformCubicBasis, for t = 0 .. 1
//   curve_data curve LEVEL     the vertices sampleClampedCurve emits, one block per segment,
//                              then the joins between segments, then the control polygon
//   curve_data vertices LEVEL  the vertices sampleClampedCurve emits, one a line, each float
//                              to its last bit (%.9g reads back as the same float)
//   curve_data influence STEPS u, then the total weight of each control point at u, along the
//                              whole curve: u = 0 .. segments, segment w from u = w - 1 to w
//   curve_data average U       the point at u as a weighted average: its four points (index,
//                              x, y, z, weight), then the point itself
//   curve_data compare STEPS   three curves over the same points: this program's, the
//                              textbook's clamped one (repeated knots: for four points one
//                              Bezier segment) and the one with no repeated end points (the
//                              segments that read four different points), the control polygon,
//                              then the largest distance between the first two
//   curve_data knots STEPS     u over the knots, then the weight of each point of the sequence
//                              read (for four: P0 P0 P0 P1 P2 P3 P3 P3) at u, then their sum
//   curve_data error LEVEL     L = 2 .. LEVEL, then the largest gap between curve and polyline
//   curve_data gap LEVEL       the polyline at LEVEL, the curve finely, then the largest gap
//                              between them as a line from the curve to the nearest point of
//                              the straight piece, then its size
//   curve_data join STEPS      the join of segments 2 and 3 up close: segment 2 from t = 1/2 to
//                              1, segment 3 from 0 to 1/2, then each one's own formula carried
//                              on past the join (segment 2 to t = 3/2, segment 3 back to -1/2),
//                              then the join itself
//   curve_data joingap COUNT   h, then the distance between segment 2's formula at t = 1 + h
//                              and segment 3 at t = h (the same place past the join), for
//                              h = 0.4 halved COUNT - 1 times
//   curve_data degrees STEPS   the four points as curves of degree 1, 2 and 3, each end point
//                              read as often as the degree, by the general evaluator
//                              (bspline_evaluator.h): one block each, its segment count in its
//                              title, then the control polygon
//   curve_data repeated STEPS  the cubic over the four points with the knot at u = 2 met once,
//                              twice and three times (the next knots moved onto it): one block
//                              each, then the curve's point at u = 2 on each, the knot's place,
//                              then the control point the thrice-met knot's curve passes through
//   curve_data facts           the numbers the text quotes: segment lengths, z range, vertex
//                              counts, the control points, which points each segment reads,
//                              the knots, the weights' values, slopes and bends at t = 0 and
//                              t = 1, the middle of the segment over P0 to P3, the precision,
//                              how many control points and segments there are,
//                              then the vertices the sampler emits, counted at each level
// The figures are drawn from these, never from a second copy of the formulas.
#include <algorithm>
#include <array>
#include <cfloat>
#include <cinttypes>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bspline_evaluator.h"
#include "bspline_sampler.h"
#include "control_points.h"
#include "curve_measures.h"

namespace {

// The points each segment averages, and the points the segments read in a row, an end point
// counted once for each time it is read.
constexpr int pointsPerSegment =
    static_cast<int>(std::tuple_size_v<decltype(CurvePlace::pointIndex)>);
constexpr int pointsRead = curveSegments + pointsPerSegment - 1;
// The knots are the integers, u = 0 where the curve starts: point k of the points read weighs
// something from u = k - (pointsPerSegment - 1) to pointsPerSegment knots later, so the first
// point's bump starts at firstKnot and the last one's ends at lastKnot.
constexpr int firstKnot = 1 - pointsPerSegment;
constexpr int lastKnot = pointsRead;

// Seven significant digits, what a float holds: a reader's rise over run from these rows (the
// primer has one) is then not spoiled by the printing's rounding.
void printWeights(int steps) {
  std::printf("# t b0 b1 b2 b3\n");
  for (int j = 0; j <= steps; ++j) {
    const float t = static_cast<float>(j) / static_cast<float>(steps);
    const BasisWeights w = uniformCubicBasis(t);
    std::printf("%.7g %.7g %.7g %.7g %.7g\n", t, w.b0, w.b1, w.b2, w.b3);
  }
}

// Each segment weighs the points that controlPointAt gives it; where the look-up repeats an end
// point, that point's weights add up.
void printInfluence(int steps) {
  constexpr int segments = curveSegments;
  std::printf("# u");
  for (std::size_t i = 0; i < controlPointCount; ++i) {
    std::printf(" P%zu", i);
  }
  std::printf("\n");
  for (int j = 0; j <= steps; ++j) {
    const float u =
        static_cast<float>(segments) * static_cast<float>(j) / static_cast<float>(steps);
    const int w = std::min(static_cast<int>(u), segments - 1);
    const BasisWeights b = uniformCubicBasis(u - static_cast<float>(w));
    const std::array<float, 4> slots{b.b0, b.b1, b.b2, b.b3};
    std::array<float, controlPointCount> total{};
    for (int k = 0; k < 4; ++k) {
      const Point3& p = controlPointAt(w + firstSegmentIndex + k);
      total[static_cast<std::size_t>(&p - controlPoints.data())] +=
          slots[static_cast<std::size_t>(k)];
    }
    std::printf("%g", u);
    for (const float weight : total) {
      std::printf(" %g", weight);
    }
    std::printf("\n");
  }
}

void printPoint(const Point3& p) {
  std::printf("%g %g %g\n", p.x, p.y, p.z);
}

void printCurve(std::uint32_t level) {
  std::vector<Point3> vertices;
  sampleClampedCurve(level, [&](const Point3& p) { vertices.push_back(p); });
  constexpr std::size_t segments = curveSegmentCount;
  // Blocks (gnuplot's "index") 0 to segments - 1: each segment's samples, and the vertex where it
  // ends, which is where the next one starts (the last one ends on the closing vertex).
  for (std::size_t w = 0; w < segments; ++w) {
    std::printf("# segment %zu\n", w + 1);
    for (std::size_t i = w * level; i <= (w + 1) * level; ++i) {
      printPoint(vertices[i]);
    }
    std::printf("\n\n");
  }
  std::printf("# joins: where each segment meets the next\n");
  for (std::size_t w = 1; w < segments; ++w) {
    printPoint(vertices[w * level]);
  }
  std::printf("\n\n# control polygon\n");
  for (const Point3& p : controlPoints) {
    printPoint(p);
  }
}

void printVertices(std::uint32_t level) {
  sampleClampedCurve(level,
                     [](const Point3& p) { std::printf("%.9g %.9g %.9g\n", p.x, p.y, p.z); });
}

void printAverage(float u) {
  const CurvePlace place = curvePlace(u);
  const std::array<float, 4> w{place.weights.b0, place.weights.b1, place.weights.b2,
                               place.weights.b3};
  std::printf("# segment %d, t = %g: index x y z weight\n", place.segment + 1, place.t);
  for (std::size_t k = 0; k < 4; ++k) {
    const Point3& p = controlPoints[static_cast<std::size_t>(place.pointIndex[k])];
    std::printf("%d %g %g %g %g\n", place.pointIndex[k], p.x, p.y, p.z, w[k]);
  }
  std::printf("\n\n# the point\n");
  printPoint(place.point);
}

Point3 textbookPoint(double s) {
  return textbookClampedPoint<double>(controlPoints, s);
}

double distance(const Point3& a, const Point3& b) {
  return distanceToPiece(a, b, b);
}

// The largest distance from a point of one polyline to the nearest point of the other, both ways.
double hausdorff(const std::vector<Point3>& one, const std::vector<Point3>& other) {
  const auto directed = [](const std::vector<Point3>& from, const std::vector<Point3>& to) {
    double largest = 0;
    for (const Point3& p : from) {
      double nearest = HUGE_VAL;
      for (std::size_t i = 0; i + 1 < to.size(); ++i) {
        nearest = std::min(nearest, distanceToPiece(p, to[i], to[i + 1]));
      }
      largest = std::max(largest, nearest);
    }
    return largest;
  };
  return std::max(directed(one, other), directed(other, one));
}

void printCompare(int steps) {
  std::vector<Point3> ours;
  std::vector<Point3> textbook;
  std::printf("# this program's curve\n");
  for (int j = 0; j <= steps; ++j) {
    const float u =
        static_cast<float>(curveSegments) * static_cast<float>(j) / static_cast<float>(steps);
    ours.push_back(curvePlace(u).point);
    printPoint(ours.back());
  }
  std::printf("\n\n# the textbook's clamped curve\n");
  for (int j = 0; j <= steps; ++j) {
    textbook.push_back(textbookPoint(static_cast<double>(j) / steps));
    printPoint(textbook.back());
  }
  // The segments whose four points are all different: the first reads P0 to P3 as they are.
  std::printf("\n\n# no repeated end points\n");
  for (int j = 0; j <= steps; ++j) {
    const float u =
        static_cast<float>(plainSegments) * static_cast<float>(j) / static_cast<float>(steps);
    const int first = std::min(static_cast<int>(u), plainSegments - 1);
    printPoint(segmentPoint(controlPointAt(first), controlPointAt(first + 1),
                            controlPointAt(first + 2), controlPointAt(first + 3),
                            u - static_cast<float>(first)));
  }
  std::printf("\n\n# control polygon\n");
  for (const Point3& p : controlPoints) {
    printPoint(p);
  }
  std::printf("\n\n# largest distance between the first two\n%.4f\n", hausdorff(ours, textbook));
}

// `spline` at steps + 1 evenly spaced places over its whole domain, as one data block.
void printOverDomain(const GeneralSpline& spline, int steps) {
  const double a = domainStart(spline);
  const double b = domainEnd(spline);
  Point3 p{};
  for (int j = 0; j <= steps; ++j) {
    evaluateSpline(spline, a + (b - a) * j / steps, p);
    printPoint(p);
  }
  std::printf("\n\n");
}

// The table's points as the lab draws them at degree 1 (the polygon), 2 and 3, ends repeated.
void printDegrees(int steps) {
  const std::vector<Point3> points(controlPoints.begin(), controlPoints.end());
  for (int degree = 1; degree <= 3; ++degree) {
    const GeneralSpline spline = splineWithPreset(points, degree, KnotPreset::endPointsRepeated);
    std::printf("# degree %d: %zu segments\n", degree, segmentCount(spline));
    printOverDomain(spline, steps);
  }
  std::printf("# control polygon\n");
  for (const Point3& p : controlPoints) {
    printPoint(p);
  }
}

// The cubic with its end points repeated, over knots -3 .. 8: the knot at u = 2 (knots[5], the
// join of segments 2 and 3) met once, then twice and three times, knots[6] and knots[7] moved
// onto it.
void printRepeated(int steps) {
  const std::vector<Point3> points(controlPoints.begin(), controlPoints.end());
  const GeneralSpline plain = splineWithPreset(points, 3, KnotPreset::endPointsRepeated);
  constexpr std::size_t knot = 5;
  std::vector<GeneralSpline> splines;
  for (std::size_t met = 1; met <= 3; ++met) {
    GeneralSpline spline = plain;
    for (std::size_t k = knot + 1; k < knot + met; ++k) {
      spline.knots[k] = spline.knots[knot];
    }
    std::printf("# the knot at u = %g met %zu times\n", spline.knots[knot], met);
    printOverDomain(spline, steps);
    splines.push_back(spline);
  }
  std::printf("# the point at u = %g on each\n", plain.knots[knot]);
  Point3 p{};
  for (const GeneralSpline& spline : splines) {
    evaluateSpline(spline, spline.knots[knot], p);
    printPoint(p);
  }
  std::printf("\n\n# the knot's place\n%g\n", plain.knots[knot]);
  std::printf("\n\n# the control point the curve passes through with the knot met three times\n");
  for (std::size_t k = 0; k < controlPoints.size(); ++k) {
    const Point3& c = controlPoints[k];
    if (std::fabs(c.x - p.x) + std::fabs(c.y - p.y) + std::fabs(c.z - p.z) < 1e-4f) {
      std::printf("P%zu\n", k);
    }
  }
}

// Segment 2 reads the indices -1 .. 2, segment 3 the indices 0 .. 3 (as sampleClampedCurve).
// Carried past its own stretch, each segment's formula still lies on the other near the join:
// the two share the place, the direction and the bend there.
void printJoin(int steps) {
  const auto segment = [](std::int32_t first, float t) {
    return segmentPoint(controlPointAt(first), controlPointAt(first + 1), controlPointAt(first + 2),
                        controlPointAt(first + 3), t);
  };
  const auto stretch = [&](const char* title, std::int32_t first, float from, float to) {
    std::printf("# %s\n", title);
    for (int j = 0; j <= steps; ++j) {
      printPoint(
          segment(first, from + (to - from) * static_cast<float>(j) / static_cast<float>(steps)));
    }
    std::printf("\n\n");
  };
  stretch("segment 2, t = 1/2 .. 1", -1, 0.5f, 1.0f);
  stretch("segment 3, t = 0 .. 1/2", 0, 0.0f, 0.5f);
  stretch("segment 2's formula carried on, t = 1 .. 3/2", -1, 1.0f, 1.5f);
  stretch("segment 3's formula carried back, t = -1/2 .. 0", 0, -0.5f, 0.0f);
  std::printf("# the join\n");
  printPoint(segment(0, 0.0f));
}

// Past the join the two formulas part only as fast as their cubic terms differ, h^3: halving h
// makes the gap eight times smaller, which shows that place, direction and bend all match.
void printJoinGaps(int count) {
  std::printf("# h distance\n");
  float h = 0.4f;
  for (int j = 0; j < count; ++j, h /= 2) {
    const Point3 carried = segmentPoint(controlPointAt(-1), controlPointAt(0), controlPointAt(1),
                                        controlPointAt(2), 1 + h);
    const Point3 next =
        segmentPoint(controlPointAt(0), controlPointAt(1), controlPointAt(2), controlPointAt(3), h);
    std::printf("%g %.6f\n", h, distance(carried, next));
  }
}

// The knot vector is the integers; point k of the eight-point sequence weighs, at u, what
// segment floor(u) gives the slot k - floor(u), if that slot is one of its four.
void printKnots(int steps) {
  std::printf("# u N0 .. N%d sum\n", pointsRead - 1);
  for (int j = 0; j <= steps; ++j) {
    const double u = firstKnot + static_cast<double>(lastKnot - firstKnot) * j / steps;
    const int w = std::min(static_cast<int>(std::floor(u)), lastKnot - 1);
    const BasisWeights b = uniformCubicBasis(static_cast<float>(u - w));
    const std::array<float, 4> slots{b.b0, b.b1, b.b2, b.b3};
    double sum = 0;
    std::printf("%g", u);
    for (int k = 0; k < pointsRead; ++k) {
      const int slot = k - w;
      const float weight = slot >= 0 && slot < 4 ? slots[static_cast<std::size_t>(slot)] : 0.0f;
      sum += weight;
      std::printf(" %g", weight);
    }
    std::printf(" %g\n", sum);
  }
}

void printError(int levels) {
  std::printf("# L largest gap\n");
  for (int level = 2; level <= levels; ++level) {
    std::printf("%d %.4f\n", level, chordError(static_cast<std::uint32_t>(level)));
  }
}

void printGap(std::uint32_t level) {
  std::printf("# the polyline at level %u\n", level);
  sampleClampedCurve(level, [](const Point3& p) { printPoint(p); });
  constexpr int fine = 1000;
  std::printf("\n\n# the curve\n");
  for (int j = 0; j <= fine; ++j) {
    printPoint(curvePlace(static_cast<float>(curveSegments) * static_cast<float>(j) /
                          static_cast<float>(fine))
                   .point);
  }
  const ChordGap gap = largestChordGap(level);
  std::printf("\n\n# the largest gap, from the curve to the piece\n");
  printPoint(gap.onCurve);
  std::printf("%g %g %g\n", gap.onPiece.x, gap.onPiece.y, gap.onPiece.z);
  std::printf("\n\n# its size\n%.4f\n", gap.size);
}

// The weights' values, slopes and bends at t = 0 and t = 1, from uniformCubicBasis itself: a
// cubic is fixed by its values at t = 0, 1/3, 2/3 and 1, and these sums of them are its first
// and second derivatives at the ends, exactly.
void printWeightShape() {
  std::array<std::array<double, 4>, 4> v{};  // v[j][k]: weight k at t = j / 3
  for (std::size_t j = 0; j < 4; ++j) {
    const BasisWeights w = uniformCubicBasis(static_cast<float>(j) / 3.0f);
    v[j] = {w.b0, w.b1, w.b2, w.b3};
  }
  const auto row = [&](const char* name, auto&& of) {
    std::printf("%s", name);
    for (std::size_t k = 0; k < 4; ++k) {
      std::printf(" %.4f", of(v[0][k], v[1][k], v[2][k], v[3][k]));
    }
    std::printf("\n");
  };
  row("value-0", [](double f0, double, double, double) { return f0; });
  row("value-1", [](double, double, double, double f3) { return f3; });
  row("slope-0", [](double f0, double f1, double f2, double f3) {
    return (-11 * f0 + 18 * f1 - 9 * f2 + 2 * f3) / 2;
  });
  row("slope-1", [](double f0, double f1, double f2, double f3) {
    return (11 * f3 - 18 * f2 + 9 * f1 - 2 * f0) / 2;
  });
  row("bend-0", [](double f0, double f1, double f2, double f3) {
    return 9 * (2 * f0 - 5 * f1 + 4 * f2 - f3);
  });
  row("bend-1", [](double f0, double f1, double f2, double f3) {
    return 9 * (2 * f3 - 5 * f2 + 4 * f1 - f0);
  });
}

// Lengths measured along a polyline of the curve itself. Not a finer one: the vertices are
// rounded to single precision, and at tens of thousands of steps per segment that rounding's
// zigzag adds a thousandth to the length (segment 1, exactly sqrt(29) / 6 = 0.8975, came out
// 0.899). At 1000 steps the zigzag and the chords' shortfall are both far below the last digit.
void printFacts() {
  constexpr int lengthSteps = 1000;
  std::printf("lengths");
  for (int w = 0; w < curveSegments; ++w) {
    double length = 0;
    Point3 previous = curvePlace(static_cast<float>(w)).point;
    for (int j = 1; j <= lengthSteps; ++j) {
      const Point3 next =
          curvePlace(static_cast<float>(w) + static_cast<float>(j) / lengthSteps).point;
      length += distance(previous, next);
      previous = next;
    }
    std::printf(" %.3f", length);
  }
  float low = HUGE_VALF;
  float high = -HUGE_VALF;
  constexpr std::uint32_t zLevel = 20000;
  sampleClampedCurve(zLevel, [&](const Point3& p) {
    low = std::min(low, p.z);
    high = std::max(high, p.z);
  });
  std::printf("\nz %.4f %.4f\nvertices", low, high);
  for (std::uint32_t level = 2; level <= 30; ++level) {
    std::printf(" %u %" PRIu64, level, curveVertexCount(level));
  }
  std::printf("\n");
  for (std::size_t i = 0; i < controlPoints.size(); ++i) {
    std::printf("P%zu %g %g %g\n", i, controlPoints[i].x, controlPoints[i].y, controlPoints[i].z);
  }
  // Which control points each segment averages, as A, B, C and D, through the clamped look-up.
  for (int w = 0; w < curveSegments; ++w) {
    const CurvePlace place = curvePlace(static_cast<float>(w) + 0.5f);
    std::printf("reads-%d", w + 1);
    for (const int index : place.pointIndex) {
      std::printf(" %d", index);
    }
    std::printf("\n");
  }
  std::printf("knots %d %d\n", firstKnot, lastKnot);
  printWeightShape();
  // The middle of the one segment that reads P0 to P3 as they are: its weights, then its point.
  const BasisWeights middle = uniformCubicBasis(0.5f);
  std::printf("middle %.6f %.6f %.6f %.6f ", middle.b0, middle.b1, middle.b2, middle.b3);
  printPoint(
      segmentPoint(controlPoints[0], controlPoints[1], controlPoints[2], controlPoints[3], 0.5f));
  // The program's arithmetic: a float's bits, and its significand's.
  std::printf("float %zu %d\n", sizeof(float) * CHAR_BIT, FLT_MANT_DIG);
  std::printf("points %zu\nsegments %u\n", controlPointCount, curveSegmentCount);
  // The vertex counts again, as the sampler's behaviour: each call of its sink counted. The docs
  // take their counts from these, so a curveVertexCount that no longer follows the sampler shows.
  std::printf("emitted");
  for (std::uint32_t level = 2; level <= 30; ++level) {
    unsigned long long calls = 0;
    sampleClampedCurve(level, [&](const Point3&) { ++calls; });
    std::printf(" %u %llu", level, calls);
  }
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  const long count = argc == 3 ? std::strtol(argv[2], nullptr, 10) : 0;
  if (argc == 3 && std::strcmp(argv[1], "weights") == 0 && count >= 1) {
    printWeights(static_cast<int>(count));
  } else if (argc == 3 && std::strcmp(argv[1], "influence") == 0 && count >= 1) {
    printInfluence(static_cast<int>(count));
  } else if (argc == 3 && std::strcmp(argv[1], "curve") == 0 && count >= 2 && count <= 100000) {
    printCurve(static_cast<std::uint32_t>(count));
  } else if (argc == 3 && std::strcmp(argv[1], "vertices") == 0 && count >= 2 && count <= 100000) {
    printVertices(static_cast<std::uint32_t>(count));
  } else if (argc == 3 && std::strcmp(argv[1], "average") == 0) {
    printAverage(std::strtof(argv[2], nullptr));
  } else if (argc == 3 && std::strcmp(argv[1], "compare") == 0 && count >= 1) {
    printCompare(static_cast<int>(count));
  } else if (argc == 3 && std::strcmp(argv[1], "knots") == 0 && count >= 1) {
    printKnots(static_cast<int>(count));
  } else if (argc == 3 && std::strcmp(argv[1], "error") == 0 && count >= 2 && count <= 1000) {
    printError(static_cast<int>(count));
  } else if (argc == 3 && std::strcmp(argv[1], "gap") == 0 && count >= 2 && count <= 1000) {
    printGap(static_cast<std::uint32_t>(count));
  } else if (argc == 3 && std::strcmp(argv[1], "join") == 0 && count >= 1) {
    printJoin(static_cast<int>(count));
  } else if (argc == 3 && std::strcmp(argv[1], "joingap") == 0 && count >= 1 && count <= 10) {
    printJoinGaps(static_cast<int>(count));
  } else if (argc == 3 && std::strcmp(argv[1], "degrees") == 0 && count >= 1) {
    printDegrees(static_cast<int>(count));
  } else if (argc == 3 && std::strcmp(argv[1], "repeated") == 0 && count >= 1) {
    printRepeated(static_cast<int>(count));
  } else if (argc == 2 && std::strcmp(argv[1], "facts") == 0) {
    printFacts();
  } else {
    std::fprintf(stderr,
                 "usage: %s weights STEPS | influence STEPS | curve LEVEL (2 to 100000) | "
                 "vertices LEVEL (2 to 100000) | "
                 "average U | compare STEPS | knots STEPS | join STEPS | joingap COUNT (1 to 10) | "
                 "error LEVEL | gap LEVEL | degrees STEPS | repeated STEPS | facts\n",
                 argv[0]);
    return 2;
  }
  return 0;
}
