#include "engine/core/RecyclingPool.h"

#include <array>
#include <mutex>
#include <new>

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

}  // namespace

void* Allocate(std::size_t size) {
  if (size == 0 || size > kMaxPooled) return ::operator new(size == 0 ? 1 : size);
  const std::size_t c = ClassOf(size);
  Lists& lists = TheLists();
  {
    const std::lock_guard<std::mutex> lock(lists.mutex);
    if (FreeBlock* block = lists.heads[c]) {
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
    ++lists.counts[c];
  }
}

}  // namespace engine::recycling_pool
