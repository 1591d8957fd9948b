#pragma once
// Counts heap allocations in a benchmark binary by replacing the global allocation functions.
// Include from exactly one source file of a binary (each bench is one file).
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace bench {
inline std::atomic<uint64_t> allocations{0};
inline uint64_t allocs() { return allocations.load(std::memory_order_relaxed); }
// Heap allocations per call of f over n calls, counted outside the benchmark's timed loop (the
// harness itself may allocate inside it).
template <class F>
double allocsPer(int n, F&& f) {
  const uint64_t a = allocs();
  for (int i = 0; i < n; ++i) f();
  return static_cast<double>(allocs() - a) / n;
}
}  // namespace bench

namespace bench::detail {
inline void* take(std::size_t n) {
  bench::allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
inline void* takeAligned(std::size_t n, std::align_val_t a) {
  bench::allocations.fetch_add(1, std::memory_order_relaxed);
  const auto al = static_cast<std::size_t>(a);
  if (void* p = std::aligned_alloc(al, (n + al - 1) / al * al)) return p;
  throw std::bad_alloc();
}
}  // namespace bench::detail

void* operator new(std::size_t n) { return bench::detail::take(n); }
void* operator new[](std::size_t n) { return bench::detail::take(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  try {
    return bench::detail::take(n);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  try {
    return bench::detail::take(n);
  } catch (...) {
    return nullptr;
  }
}
void* operator new(std::size_t n, std::align_val_t a) { return bench::detail::takeAligned(n, a); }
void* operator new[](std::size_t n, std::align_val_t a) { return bench::detail::takeAligned(n, a); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
