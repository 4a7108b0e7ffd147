#include "engine/core/RecyclingPool.h"

#include <array>
#include <mutex>
#include <new>

// Under AddressSanitizer a block on a free list is poisoned, so a use after it was given back
// is reported as a use after the allocator's own free would be, instead of landing in the
// next tween made there.
#if defined(__SANITIZE_ADDRESS__)
#define ROLLAMARBLE_POOL_POISONS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ROLLAMARBLE_POOL_POISONS 1
#endif
#endif
#ifdef ROLLAMARBLE_POOL_POISONS
#include <sanitizer/asan_interface.h>
#endif

namespace engine::recycling_pool {

namespace {

constexpr std::size_t kGranule = 32;
constexpr std::size_t kClasses = kMaxPooled / kGranule;

struct FreeBlock {
  FreeBlock* next;
};

struct Lists {
  std::mutex mutex;
  std::array<FreeBlock*, kClasses> heads{};
  std::array<std::size_t, kClasses> counts{};  // blocks on each list
};

// Never destroyed: blocks may come back from objects that outlive every static (a tween
// left in a manager that is itself a static's member).
Lists& TheLists() {
  static Lists* lists = new Lists();
  return *lists;
}

std::size_t ClassOf(std::size_t size) {
  return (size + kGranule - 1) / kGranule - 1;
}

// All but the link to the next free block: the leak checker does not look inside poisoned
// memory, and would take every block behind the first for lost. What a stale user touches
// beyond its first eight bytes (a tween's state, a sequence frame's) is caught.
void Poison([[maybe_unused]] void* block, [[maybe_unused]] std::size_t c) {
#ifdef ROLLAMARBLE_POOL_POISONS
  ASAN_POISON_MEMORY_REGION(static_cast<char*>(block) + sizeof(FreeBlock),
                            (c + 1) * kGranule - sizeof(FreeBlock));
#endif
}

void Unpoison([[maybe_unused]] void* block, [[maybe_unused]] std::size_t c) {
#ifdef ROLLAMARBLE_POOL_POISONS
  ASAN_UNPOISON_MEMORY_REGION(block, (c + 1) * kGranule);
#endif
}

}  // namespace

void* Allocate(std::size_t size) {
  if (size == 0 || size > kMaxPooled) return ::operator new(size == 0 ? 1 : size);
  const std::size_t c = ClassOf(size);
  Lists& lists = TheLists();
  {
    const std::lock_guard<std::mutex> lock(lists.mutex);
    if (FreeBlock* block = lists.heads[c]) {
      Unpoison(block, c);
      lists.heads[c] = block->next;
      --lists.counts[c];
      return block;
    }
  }
  return ::operator new((c + 1) * kGranule);
}

void Release(void* block, std::size_t size) noexcept {
  if (block == nullptr) return;
  if (size == 0 || size > kMaxPooled) {
    ::operator delete(block);
    return;
  }
  Lists& lists = TheLists();
  const std::lock_guard<std::mutex> lock(lists.mutex);
  auto* free = static_cast<FreeBlock*>(block);
  const std::size_t c = ClassOf(size);
  free->next = lists.heads[c];
  lists.heads[c] = free;
  Poison(free, c);
  ++lists.counts[c];
}

void Reserve(std::size_t size, std::size_t count) {
  if (size == 0 || size > kMaxPooled) return;
  const std::size_t c = ClassOf(size);
  Lists& lists = TheLists();
  const std::lock_guard<std::mutex> lock(lists.mutex);
  while (lists.counts[c] < count) {
    auto* free = static_cast<FreeBlock*>(::operator new((c + 1) * kGranule));
    free->next = lists.heads[c];
    lists.heads[c] = free;
    Poison(free, c);
    ++lists.counts[c];
  }
}

}  // namespace engine::recycling_pool
