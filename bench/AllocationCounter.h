#pragma once

// Counting replacements of the global allocation functions, malloc and free underneath, for
// the benchmarks that report allocations per frame and peak heap. Include from exactly one
// source file of a benchmark program.

#include <malloc.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace bench {
/// Calls of operator new since the program started.
inline std::atomic<std::uint64_t> g_allocations{0};
/// Bytes held through operator new now, and the most held at once since the last ResetPeak.
inline std::atomic<std::int64_t> g_liveBytes{0};
inline std::atomic<std::int64_t> g_peakBytes{0};

inline void ResetPeak() {
  g_peakBytes.store(g_liveBytes.load(std::memory_order_relaxed), std::memory_order_relaxed);
}
}  // namespace bench

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t n) {
  bench::g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) {
    const auto size = static_cast<std::int64_t>(malloc_usable_size(p));
    const std::int64_t live = bench::g_liveBytes.fetch_add(size, std::memory_order_relaxed) + size;
    std::int64_t peak = bench::g_peakBytes.load(std::memory_order_relaxed);
    while (live > peak && !bench::g_peakBytes.compare_exchange_weak(peak, live)) {
    }
    return p;
  }
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  if (p == nullptr) return;
  bench::g_liveBytes.fetch_sub(static_cast<std::int64_t>(malloc_usable_size(p)),
                               std::memory_order_relaxed);
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  operator delete(p);
}
