// How the benchmarks report their work.
#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>

// Reported as vertices per second; the ratio script turns that into nanoseconds per vertex.
inline void perVertex(benchmark::State& state, std::size_t vertices) {
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(vertices));
}
