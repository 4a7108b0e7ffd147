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

}  // namespace recycling_pool

}  // namespace engine
