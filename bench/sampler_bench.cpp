// The sampler on its own against a general de Boor evaluator, vertices stored into a buffer.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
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

// The sampler's arithmetic written out in one loop, with nothing out of line: what sampling can
// cost at best. The sampler should stay close to it.
void BM_InlineReference(benchmark::State& state) {
  const auto level = static_cast<unsigned>(state.range(0));
  std::vector<Point3> buffer(curveVertexCount(level));
  for (auto _ : state) {
    Point3* out = buffer.data();
    for (std::int32_t s = firstSegmentIndex;
         s < firstSegmentIndex + static_cast<std::int32_t>(curveSegmentCount); ++s) {
      const Point3& a = controlPointAt(s);
      const Point3& b = controlPointAt(s + 1);
      const Point3& c = controlPointAt(s + 2);
      const Point3& d = controlPointAt(s + 3);
      for (unsigned j = 0; j < level; ++j) {
        const float t = static_cast<float>(j) / static_cast<float>(level);
        const float u = 1.0f - t;
        const float w0 = u * u * u / 6.0f;
        const float w1 = (3.0f * t * t * t - 6.0f * t * t + 4.0f) / 6.0f;
        const float w2 = (((3.0f - 3.0f * t) * t + 3.0f) * t + 1.0f) / 6.0f;
        const float w3 = t * t * t / 6.0f;
        *out++ = {w0 * a.x + w1 * b.x + w2 * c.x + w3 * d.x,
                  w0 * a.y + w1 * b.y + w2 * c.y + w3 * d.y,
                  w0 * a.z + w1 * b.z + w2 * c.z + w3 * d.z};
      }
    }
    *out = controlPoints.back();
    benchmark::DoNotOptimize(buffer.data());
    benchmark::ClobberMemory();
  }
  perVertex(state, buffer.size());
}

BENCHMARK(BM_Sampler)->Arg(20)->Arg(1000)->Arg(100000);
BENCHMARK(BM_InlineReference)->Arg(20)->Arg(1000)->Arg(100000);
BENCHMARK(BM_DeBoor)->Arg(20)->Arg(1000)->Arg(100000);

}  // namespace
