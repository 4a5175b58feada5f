// The general evaluator held to SciPy's BSpline over a table of splines (every degree to 5 and
// one above, uniform, uneven and repeated knots, u at knots and between), its refusals, the
// four ways of making ends, and the program's own curve made again from its points.
#include "bspline_evaluator.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "bspline_sampler.h"
#include "control_points.h"

namespace {

struct Case {
  std::string name;
  GeneralSpline spline;
  std::vector<double> u;
};

// SciPy's answer for one case: refused, or one point per u (nullopt-like: outside).
struct Answer {
  bool refused = false;
  std::vector<bool> outside;
  std::vector<Point3> points;
};

std::string asJson(const Case& c) {
  std::ostringstream out;
  out.precision(17);
  out << "{\"degree\": " << c.spline.degree << ", \"knots\": [";
  for (std::size_t i = 0; i < c.spline.knots.size(); ++i) {
    out << (i > 0 ? ", " : "") << c.spline.knots[i];
  }
  out << "], \"points\": [";
  for (std::size_t i = 0; i < c.spline.points.size(); ++i) {
    const Point3& p = c.spline.points[i];
    out << (i > 0 ? ", " : "") << "[" << p.x << ", " << p.y << ", " << p.z << "]";
  }
  out << "], \"u\": [";
  for (std::size_t i = 0; i < c.u.size(); ++i) {
    out << (i > 0 ? ", " : "") << c.u[i];
  }
  out << "]}\n";
  return out.str();
}

// Asks tests/support/scipy_bspline.py about every case at once (one Python start).
std::vector<Answer> askSciPy(const std::vector<Case>& cases) {
  char path[] = "/tmp/bspline_evaluator_test_XXXXXX";
  const int fd = mkstemp(path);
  EXPECT_GE(fd, 0);
  std::string input;
  for (const Case& c : cases) {
    input += asJson(c);
  }
  EXPECT_EQ(write(fd, input.data(), input.size()), static_cast<ssize_t>(input.size()));
  close(fd);
  const std::string command =
      std::string(BSPLINE_PYTHON3) + " " + BSPLINE_SCIPY_ORACLE + " < " + path;
  FILE* pipe = popen(command.c_str(), "r");
  EXPECT_NE(pipe, nullptr);
  std::string output;
  char buffer[4096];
  while (pipe != nullptr && fgets(buffer, sizeof buffer, pipe) != nullptr) {
    output += buffer;
  }
  const int status = pipe != nullptr ? pclose(pipe) : -1;
  std::remove(path);
  EXPECT_EQ(status, 0) << "SciPy's oracle failed (is python3-scipy installed?)";

  std::vector<Answer> answers;
  std::istringstream lines(output);
  std::string line;
  while (std::getline(lines, line)) {
    Answer a;
    std::istringstream words(line);
    std::string word;
    while (words >> word) {
      if (word == "refused") {
        a.refused = true;
      } else if (word == "outside") {
        a.outside.push_back(true);
        a.points.push_back({});
      } else if (word != "accepted") {
        Point3 p{std::stof(word), 0.0f, 0.0f};
        words >> p.y >> p.z;
        a.outside.push_back(false);
        a.points.push_back(p);
      }
    }
    answers.push_back(a);
  }
  EXPECT_EQ(answers.size(), cases.size()) << output;
  return answers;
}

// Coordinates up to 10 in single precision, after up to a few dozen roundings.
constexpr float tolerance = 2e-5f;

void expectNear(const Point3& actual, const Point3& expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

std::vector<Point3> randomPoints(std::mt19937& random, std::size_t n) {
  std::uniform_real_distribution<float> coordinate(-10.0f, 10.0f);
  std::vector<Point3> points;
  points.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    points.push_back({coordinate(random), coordinate(random), coordinate(random)});
  }
  return points;
}

// The kinds of knot vector in the table.
enum class Knots : std::uint8_t { uniform, uneven, repeatedInside, clampedEnds };

std::vector<double> knotsOf(Knots kind, std::size_t count, int degree, std::mt19937& random) {
  const auto p = static_cast<std::size_t>(degree);
  std::uniform_real_distribution<double> step(0.1, 3.0);
  // Inside the domain, knots met in twos or threes (never more than the degree: the curve stays
  // continuous there); not at the domain's first span, so that the smallest spline keeps one,
  // nor at its end, where SciPy reads the empty span after the end and answers 0.
  const std::size_t meeting = std::min<std::size_t>(p, 3);
  std::vector<double> knots;
  double k = -1.5;
  for (std::size_t i = 0; i < count; ++i) {
    bool advance = i > 0;
    if (kind == Knots::clampedEnds) {
      advance = advance && i > p && i + p + 1 <= count;  // degree + 1 equal knots at each end
    }
    if (kind == Knots::repeatedInside && meeting >= 2) {
      advance = advance && (i <= p + 1 || i + p + 1 >= count || i % meeting == 0);
    }
    if (advance) {
      k += kind == Knots::uniform ? 1.0 : step(random);
    }
    knots.push_back(k);
  }
  return knots;
}

// u at every knot of the domain and at three places within each span.
std::vector<double> parametersOf(const GeneralSpline& spline, std::mt19937& random) {
  std::vector<double> u;
  std::uniform_real_distribution<double> inside(0.01, 0.99);
  const std::size_t n = spline.points.size();
  for (auto k = static_cast<std::size_t>(spline.degree); k <= n; ++k) {
    u.push_back(spline.knots[k]);
    if (k < n && spline.knots[k + 1] > spline.knots[k]) {
      for (const double s : {0.5, inside(random), inside(random)}) {
        u.push_back(spline.knots[k] + s * (spline.knots[k + 1] - spline.knots[k]));
      }
    }
  }
  return u;
}

std::vector<Case> tableOfCases() {
  std::mt19937 random(20261231);
  std::vector<Case> cases;
  for (const int degree : {0, 1, 2, 3, 4, 5, 7}) {
    for (const Knots kind :
         {Knots::uniform, Knots::uneven, Knots::repeatedInside, Knots::clampedEnds}) {
      // The fewest points the degree allows, and more.
      for (const std::size_t n : {static_cast<std::size_t>(degree) + 1,
                                  static_cast<std::size_t>(degree) + 4, std::size_t{12}}) {
        Case c;
        c.spline.degree = degree;
        c.spline.points = randomPoints(random, n);
        c.spline.knots = knotsOf(kind, n + static_cast<std::size_t>(degree) + 1, degree, random);
        c.u = parametersOf(c.spline, random);
        c.name = "degree " + std::to_string(degree) + ", " + std::to_string(n) +
                 " points, knots kind " + std::to_string(static_cast<int>(kind));
        cases.push_back(c);
      }
    }
  }
  return cases;
}

TEST(GeneralSpline, AgreesWithSciPyOverATableOfSplines) {
  const std::vector<Case> cases = tableOfCases();
  const std::vector<Answer> answers = askSciPy(cases);
  ASSERT_EQ(answers.size(), cases.size());
  for (std::size_t c = 0; c < cases.size(); ++c) {
    const Case& spline = cases[c];
    ASSERT_EQ(checkSpline(spline.spline), SplineError::none) << spline.name;
    ASSERT_FALSE(answers[c].refused) << spline.name;
    ASSERT_EQ(answers[c].points.size(), spline.u.size()) << spline.name;
    for (std::size_t i = 0; i < spline.u.size(); ++i) {
      const std::string what = spline.name + ", u = " + std::to_string(spline.u[i]);
      ASSERT_FALSE(answers[c].outside[i]) << what;
      const Point3& expected = answers[c].points[i];
      Point3 point{};
      ASSERT_EQ(evaluateSpline(spline.spline, spline.u[i], point), SplineError::none) << what;
      expectNear(point, expected, what);

      // The construction's last round is the same point; its first, the span's points.
      DeBoorConstruction construction;
      ASSERT_EQ(deBoorConstruction(spline.spline, spline.u[i], construction), SplineError::none);
      const int p = spline.spline.degree;
      ASSERT_EQ(construction.rounds.size(), static_cast<std::size_t>((p + 1) * (p + 2) / 2));
      expectNear(construction.at(p, 0), expected, what + ", de Boor's last round");
      EXPECT_EQ(construction.at(0, 0).x,
                spline.spline.points[construction.span - static_cast<std::size_t>(p)].x);

      // The weights add up to 1 and weigh the points into the same point.
      std::vector<double> weights;
      ASSERT_EQ(basisWeights(spline.spline, spline.u[i], weights), SplineError::none);
      double sum = 0.0;
      Point3 weighed{0.0f, 0.0f, 0.0f};
      for (std::size_t j = 0; j < weights.size(); ++j) {
        EXPECT_GE(weights[j], -1e-12) << what;
        sum += weights[j];
        weighed.x += static_cast<float>(weights[j]) * spline.spline.points[j].x;
        weighed.y += static_cast<float>(weights[j]) * spline.spline.points[j].y;
        weighed.z += static_cast<float>(weights[j]) * spline.spline.points[j].z;
      }
      EXPECT_NEAR(sum, 1.0, 1e-12) << what;
      expectNear(weighed, expected, what + ", weighed");
    }
  }
}

// The refusals. Where SciPy has a view (too few points, knots out of order, u outside), it is
// asked too, so that a refusal is not an invention of ours.
TEST(GeneralSpline, RefusesWhatCannotBeEvaluatedAndSaysWhy) {
  const std::vector<Point3> four{{0, 0, 0}, {1, 2, 0}, {3, 2, 1}, {4, 0, 0}};
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Refusal {
    const char* name;
    GeneralSpline spline;
    double u;
    SplineError error;
    bool askSciPy;
  };
  const std::vector<Refusal> refusals{
      {"too few points for the degree",
       {4, {0, 1, 2, 3, 4, 5, 6, 7}, {four[0], four[1], four[2]}},
       3.5,
       SplineError::tooFewPoints,
       true},
      {"knots out of order",
       {3, {0, 1, 2, 3, 5, 4, 6, 7}, four},
       3.5,
       SplineError::knotsOutOfOrder,
       true},
      {"u below the domain",
       {3, {0, 1, 2, 3, 4, 5, 6, 7}, four},
       2.999,
       SplineError::parameterOutsideDomain,
       true},
      {"u above the domain",
       {3, {0, 1, 2, 3, 4, 5, 6, 7}, four},
       4.001,
       SplineError::parameterOutsideDomain,
       true},
      {"u not a number",
       {3, {0, 1, 2, 3, 4, 5, 6, 7}, four},
       nan,
       SplineError::parameterOutsideDomain,
       false},
      {"a knot too few", {3, {0, 1, 2, 3, 4, 5, 6}, four}, 3.5, SplineError::wrongKnotCount, false},
      {"a knot not a number",
       {3, {0, 1, 2, 3, nan, 5, 6, 7}, four},
       3.5,
       SplineError::knotNotFinite,
       false},
      {"no span to draw",
       {3, {0, 1, 2, 3, 3, 5, 6, 7}, four},
       3.0,
       SplineError::emptyDomain,
       false},
      {"negative degree", {-1, {0, 1, 2}, four}, 0.5, SplineError::degreeOutOfRange, false},
  };
  std::vector<Case> asked;
  for (const Refusal& r : refusals) {
    Point3 point{};
    EXPECT_EQ(evaluateSpline(r.spline, r.u, point), r.error) << r.name;
    DeBoorConstruction construction;
    EXPECT_EQ(deBoorConstruction(r.spline, r.u, construction), r.error) << r.name;
    std::vector<double> weights;
    EXPECT_EQ(basisWeights(r.spline, r.u, weights), r.error) << r.name;
    EXPECT_EQ(sampleSpline(r.spline, 20, [](const Point3&) {}),
              r.error == SplineError::parameterOutsideDomain ? 20u * 1 + 1 : 0u)
        << r.name;
    EXPECT_STRNE(splineErrorMessage(r.error), splineErrorMessage(SplineError::none));
    if (r.askSciPy) {
      asked.push_back({r.name, r.spline, {r.u}});
    }
  }
  const std::vector<Answer> answers = askSciPy(asked);
  ASSERT_EQ(answers.size(), asked.size());
  for (std::size_t i = 0; i < asked.size(); ++i) {
    EXPECT_TRUE(answers[i].refused || (answers[i].outside.size() == 1 && answers[i].outside[0]))
        << asked[i].name << ": SciPy evaluated it";
  }
}

TEST(GeneralSpline, MakesTheProgramsOwnVerticesFromItsPointsAndClamping) {
  // Whatever the table holds: its end points repeated give one segment more than it has points.
  const std::vector<Point3> own(controlPoints.begin(), controlPoints.end());
  const GeneralSpline spline = splineWithPreset(own, 3, KnotPreset::endPointsRepeated);
  ASSERT_EQ(checkSpline(spline), SplineError::none);
  EXPECT_EQ(segmentCount(spline), own.size() + 1);
  for (const std::uint32_t level : {2u, 3u, 20u, 100u}) {
    std::vector<Point3> program;
    sampleClampedCurve(level, [&](const Point3& p) { program.push_back(p); });
    std::vector<Point3> general;
    sampleSpline(spline, level, [&](const Point3& p) { general.push_back(p); });
    ASSERT_EQ(general.size(), curveVertexCount(level)) << "L = " << level;
    ASSERT_EQ(general.size(), program.size());
    for (std::size_t i = 0; i < program.size(); ++i) {
      expectNear(general[i], program[i],
                 "L = " + std::to_string(level) + ", vertex " + std::to_string(i));
    }
  }
}

// Each preset at every degree from the polygon to 5, with the fewest points it allows and 12:
// where the curve starts and ends, and how many segments it has.
TEST(GeneralSpline, PresetsReachTheirEndsAsTheySay) {
  std::mt19937 random(7);
  for (int p = 1; p <= 5; ++p) {
    for (const std::size_t n : {static_cast<std::size_t>(p) + 1, std::size_t{12}}) {
      const std::vector<Point3> points = randomPoints(random, n);
      const std::string what = "degree " + std::to_string(p) + ", " + std::to_string(n) + " points";
      Point3 start{};
      Point3 end{};

      for (const KnotPreset clamped : {KnotPreset::endPointsRepeated, KnotPreset::knotsRepeated}) {
        const GeneralSpline s = splineWithPreset(points, p, clamped);
        ASSERT_EQ(checkSpline(s), SplineError::none) << what;
        evaluateSpline(s, domainStart(s), start);
        evaluateSpline(s, domainEnd(s), end);
        expectNear(start, points.front(), what + ", starts on the first point");
        expectNear(end, points.back(), what + ", ends on the last point");
      }
      EXPECT_EQ(segmentCount(splineWithPreset(points, p, KnotPreset::endPointsRepeated)),
                n + static_cast<std::size_t>(p) - 2)
          << what;
      EXPECT_EQ(segmentCount(splineWithPreset(points, p, KnotPreset::knotsRepeated)),
                n - static_cast<std::size_t>(p))
          << what;
      EXPECT_EQ(segmentCount(splineWithPreset(points, p, KnotPreset::nothingRepeated)),
                n - static_cast<std::size_t>(p))
          << what;

      const GeneralSpline closed = splineWithPreset(points, p, KnotPreset::closed);
      ASSERT_EQ(checkSpline(closed), SplineError::none) << what;
      EXPECT_EQ(segmentCount(closed), n) << what;
      evaluateSpline(closed, domainStart(closed), start);
      evaluateSpline(closed, domainEnd(closed), end);
      expectNear(start, end, what + ", closed: ends where it starts");
    }
  }
  // Fewer points than the degree needs: the presets that read each point once refuse.
  const std::vector<Point3> two{{0, 0, 0}, {1, 1, 0}};
  EXPECT_EQ(checkSpline(splineWithPreset(two, 3, KnotPreset::knotsRepeated)),
            SplineError::tooFewPoints);
  EXPECT_EQ(checkSpline(splineWithPreset(two, 3, KnotPreset::endPointsRepeated)),
            SplineError::none);
}

}  // namespace
