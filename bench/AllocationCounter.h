#pragma once

// Counting replacements of the global allocation functions, malloc and free underneath, for
// the benchmarks that report allocations per frame. Include from exactly one source file of a
// benchmark program.

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace bench {
/// Calls of operator new since the program started.
inline std::atomic<std::uint64_t> g_allocations{0};
}  // namespace bench

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t n) {
  bench::g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
