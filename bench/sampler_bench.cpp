// The sampler on its own against a general de Boor evaluator, vertices stored into a buffer.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bspline_sampler.h"
#include "de_boor.h"
#include "per_vertex.h"

namespace {

// A sink that stores each vertex, so the compiler cannot drop the work.
struct StoringSink {
  Point3* out;
  void operator()(const Point3& p) { *out++ = p; }
};

// Both evaluators must produce the same curve, or the race means nothing.
void checkSameVertices(unsigned level) {
  std::vector<Point3> ours(curveVertexCount(level));
  std::vector<Point3> theirs(curveVertexCount(level));
  sampleClampedCurve(level, StoringSink{ours.data()});
  const BSpline spline = viewerCurveAsBSpline();
  sampleWithDeBoor(spline, level, StoringSink{theirs.data()});
  for (std::size_t i = 0; i < ours.size(); ++i) {
    const float d = std::fabs(ours[i].x - theirs[i].x) + std::fabs(ours[i].y - theirs[i].y) +
                    std::fabs(ours[i].z - theirs[i].z);
    if (d > 1e-4f) {
      std::fprintf(stderr, "de Boor differs from the sampler at level %u, vertex %zu\n", level, i);
      std::abort();
    }
  }
}

void BM_Sampler(benchmark::State& state) {
  const auto level = static_cast<unsigned>(state.range(0));
  checkSameVertices(level);
  std::vector<Point3> buffer(curveVertexCount(level));
  for (auto _ : state) {
    sampleClampedCurve(level, StoringSink{buffer.data()});
    benchmark::DoNotOptimize(buffer.data());
    benchmark::ClobberMemory();
  }
  perVertex(state, buffer.size());
}

void BM_DeBoor(benchmark::State& state) {
  const auto level = static_cast<unsigned>(state.range(0));
  checkSameVertices(level);
  const BSpline spline = viewerCurveAsBSpline();
  std::vector<Point3> buffer(curveVertexCount(level));
  for (auto _ : state) {
    sampleWithDeBoor(spline, level, StoringSink{buffer.data()});
    benchmark::DoNotOptimize(buffer.data());
    benchmark::ClobberMemory();
  }
  perVertex(state, buffer.size());
}

BENCHMARK(BM_Sampler)->Arg(20)->Arg(1000)->Arg(100000);
BENCHMARK(BM_DeBoor)->Arg(20)->Arg(1000)->Arg(100000);

}  // namespace
