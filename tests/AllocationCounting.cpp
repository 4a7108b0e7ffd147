#include "tests/AllocationCounting.h"

#include <cstdlib>
#include <new>

namespace {
thread_local bool t_counting = false;
thread_local long t_allocations = 0;
}  // namespace

namespace alloc_test {

void StartCounting() {
  t_allocations = 0;
  t_counting = true;
}

long StopCounting() {
  t_counting = false;
  return t_allocations;
}

}  // namespace alloc_test

#if defined(__GNUC__) && !defined(__clang__)
// GCC cannot see that these replace the pair it checks against each other.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size) {
  if (t_counting) ++t_allocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
