// Prints the program's own numbers for the figures of docs/how-it-works.md, as gnuplot data:
//   curve_data weights STEPS   t, b0, b1, b2, b3 from uniformCubicBasis, for t = 0 .. 1
//   curve_data curve LEVEL     the vertices sampleClampedCurve emits, one block per segment,
//                              then the joins between segments, then the control polygon
//   curve_data influence STEPS u, then the total weight of P0, P1, P2 and P3 at u, along the
//                              whole curve: u = 0 .. 5, segment w from u = w - 1 to u = w
// The figures are drawn from these, never from a second copy of the formulas.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bspline_sampler.h"
#include "control_points.h"

namespace {

void printWeights(int steps) {
  std::printf("# t b0 b1 b2 b3\n");
  for (int j = 0; j <= steps; ++j) {
    const float t = static_cast<float>(j) / static_cast<float>(steps);
    const BasisWeights w = uniformCubicBasis(t);
    std::printf("%g %g %g %g %g\n", t, w.b0, w.b1, w.b2, w.b3);
  }
}

// Each segment weighs the points that controlPointAt gives it; where the look-up repeats an end
// point, that point's weights add up.
void printInfluence(int steps) {
  constexpr int segments = 5;
  std::printf("# u P0 P1 P2 P3\n");
  for (int j = 0; j <= steps; ++j) {
    const float u =
        static_cast<float>(segments) * static_cast<float>(j) / static_cast<float>(steps);
    const int w = std::min(static_cast<int>(u), segments - 1);
    const BasisWeights b = uniformCubicBasis(u - static_cast<float>(w));
    const std::array<float, 4> slots{b.b0, b.b1, b.b2, b.b3};
    std::array<float, 4> total{};
    for (int k = 0; k < 4; ++k) {
      const Point3& p = controlPointAt(w - 2 + k);
      total[static_cast<std::size_t>(&p - controlPoints.data())] +=
          slots[static_cast<std::size_t>(k)];
    }
    std::printf("%g %g %g %g %g\n", u, total[0], total[1], total[2], total[3]);
  }
}

void printPoint(const Point3& p) {
  std::printf("%g %g %g\n", p.x, p.y, p.z);
}

void printCurve(std::uint32_t level) {
  std::vector<Point3> vertices;
  sampleClampedCurve(level, [&](const Point3& p) { vertices.push_back(p); });
  constexpr std::size_t segments = 5;
  // Blocks (gnuplot's "index") 0 to 4: each segment's samples, and the vertex where it ends,
  // which is where the next one starts (the last one ends on the closing vertex).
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

}  // namespace

int main(int argc, char** argv) {
  const long count = argc == 3 ? std::strtol(argv[2], nullptr, 10) : 0;
  if (argc == 3 && std::strcmp(argv[1], "weights") == 0 && count >= 1) {
    printWeights(static_cast<int>(count));
  } else if (argc == 3 && std::strcmp(argv[1], "influence") == 0 && count >= 1) {
    printInfluence(static_cast<int>(count));
  } else if (argc == 3 && std::strcmp(argv[1], "curve") == 0 && count >= 2 && count <= 100000) {
    printCurve(static_cast<std::uint32_t>(count));
  } else {
    std::fprintf(stderr, "usage: %s weights STEPS | influence STEPS | curve LEVEL (2 to 100000)\n",
                 argv[0]);
    return 2;
  }
  return 0;
}
