#pragma once

#include <cstddef>

namespace engine {

/// Storage for the small objects a frame of play makes and ends again and again: tweens (a
/// ramp per marble that makes room) and sequence frames (a shot's insertion, connection and
/// explosion). A block given back is kept on a free list of its size class and handed out
/// again, so once a game has warmed up those frames reach no allocator at all. Blocks over
/// kMaxPooled bytes come from and go back to the global operator new. Thread-safe.
namespace recycling_pool {

inline constexpr std::size_t kMaxPooled = 4096;

void* Allocate(std::size_t size);
/// `size` as given to Allocate.
void Release(void* block, std::size_t size) noexcept;
/// Makes sure at least `count` blocks for objects of `size` bytes wait on their free list, so
/// that as many can be made later without allocating (a game reserves its marbles' tweens
/// before play). Does nothing for sizes the pool does not keep.
void Reserve(std::size_t size, std::size_t count);

}  // namespace recycling_pool

/// A standard allocator over the recycling pool, for the small containers a frame of play
/// makes and drops again (a shot's explosion groups).
template <typename T>
struct RecyclingAllocator {
  static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "pool blocks have new's alignment");
  using value_type = T;

  RecyclingAllocator() noexcept = default;
  template <typename U>
  RecyclingAllocator(const RecyclingAllocator<U>&) noexcept {}  // NOLINT: rebinding converts

  T* allocate(std::size_t n) { return static_cast<T*>(recycling_pool::Allocate(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { recycling_pool::Release(p, n * sizeof(T)); }

  template <typename U>
  friend bool operator==(const RecyclingAllocator&, const RecyclingAllocator<U>&) noexcept {
    return true;
  }
};

}  // namespace engine
