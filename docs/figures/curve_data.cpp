// Prints the program's own numbers for the figures of docs/how-it-works.md, as gnuplot data:
//   curve_data weights STEPS   t, b0, b1, b2, b3 from uniformCubicBasis, for t = 0 .. 1
//   curve_data curve LEVEL     the vertices sampleClampedCurve emits, one block per segment,
//                              then the joins between segments, then the control polygon
// The figures are drawn from these, never from a second copy of the formulas.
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
  } else if (argc == 3 && std::strcmp(argv[1], "curve") == 0 && count >= 2 && count <= 100000) {
    printCurve(static_cast<std::uint32_t>(count));
  } else {
    std::fprintf(stderr, "usage: %s weights STEPS | curve LEVEL (2 to 100000)\n", argv[0]);
    return 2;
  }
  return 0;
}
