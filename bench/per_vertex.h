// How the benchmarks report their work: per vertex.
#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>

// Reported as vertices per second, which the ratio script turns into nanoseconds per vertex,
// and as the count of vertices per iteration.
inline void perVertex(benchmark::State& state, std::size_t vertices) {
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(vertices));
  state.counters["vertices"] = static_cast<double>(vertices);
}
