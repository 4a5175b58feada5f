// Sampling a curve must not touch the heap: it runs on every frame.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "bspline_sampler.h"

namespace {
std::atomic<long> allocations{0};
}

// Counts every allocation made through operator new anywhere in this test binary. These replace
// every form of the global operators (plain, array, non-throwing), so that whatever form
// GoogleTest or the library uses, memory from malloc goes back to free; GCC cannot see that and
// warns.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size, const std::nothrow_t& /*tag*/) noexcept {
  allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size == 0 ? 1 : size);
}
void* operator new(std::size_t size) {
  if (void* p = operator new(size, std::nothrow)) {
    return p;
  }
  throw std::bad_alloc();
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
  return operator new(size, tag);
}
void* operator new[](std::size_t size) {
  return operator new(size);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t /*size*/) noexcept {
  std::free(p);
}
void operator delete(void* p, const std::nothrow_t& /*tag*/) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t /*size*/) noexcept {
  std::free(p);
}
void operator delete[](void* p, const std::nothrow_t& /*tag*/) noexcept {
  std::free(p);
}
#pragma GCC diagnostic pop

namespace {

TEST(SampleClampedCurve, AllocatesNothing) {
  float sum = 0.0f;  // keeps the vertices observable without storing them
  const long before = allocations.load();
  sampleClampedCurve(100000, [&](const Point3& p) { sum += p.x + p.y + p.z; });
  const long after = allocations.load();
  EXPECT_EQ(after - before, 0);
  EXPECT_NE(sum, 0.0f);
}

TEST(SampleClampedCurve, CountingAllocatorSeesAllocations) {
  // Guards the test above: a counter that never counted would pass it vacuously.
  const long before = allocations.load();
  const auto p = std::make_unique<int>(7);
  const long after = allocations.load();
  EXPECT_EQ(after - before, 1);
}

}  // namespace
