/*
 * Keeps opened fonts in a list ordered by use, and closes the oldest once there are more than the
 * capacity. Get moves a match to the front or opens the font and puts it there. The cache owns the
 * fonts it returns, so a pointer should be used before a later Get can evict it.
 */
#include "engine/backend/sdl/SdlFontCache.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {

SdlFontCache::SdlFontCache(std::size_t capacity) : capacity_(std::max<std::size_t>(capacity, 1)) {
  // TTF_Init counts its calls; each cache holds one.
  ready_ = TTF_Init() == 0;
  if (!ready_) log::Error("[SdlFontCache] TTF_Init failed: {}", TTF_GetError());
}

SdlFontCache::~SdlFontCache() {
  for (Entry& e : entries_) TTF_CloseFont(e.font);
  entries_.clear();
  if (ready_) TTF_Quit();
}

TTF_Font* SdlFontCache::Get(std::span<const std::uint8_t> bytes, int pixelSize) {
  if (!ready_ || bytes.empty() || pixelSize <= 0) return nullptr;
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (it->pixelSize != pixelSize || it->bytes.size() != bytes.size()) continue;
    if (std::memcmp(it->bytes.data(), bytes.data(), bytes.size()) != 0) continue;
    entries_.splice(entries_.begin(), entries_, it);
    return entries_.front().font;
  }
  Entry e;
  e.bytes.assign(bytes.begin(), bytes.end());
  e.pixelSize = pixelSize;
  // The font goes on reading this buffer. Moving the entry into the list keeps the vector's
  // storage, so the pointer stays good.
  SDL_RWops* rw = SDL_RWFromConstMem(e.bytes.data(), static_cast<int>(e.bytes.size()));
  e.font = rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
  if (!e.font) {
    log::Error("[SdlFontCache] cannot open font ({} bytes) at {} px: {}", bytes.size(), pixelSize,
               TTF_GetError());
    return nullptr;
  }
  entries_.push_front(std::move(e));
  // Capacity is at least 1, so the font just added is not evicted.
  while (entries_.size() > capacity_) {
    TTF_CloseFont(entries_.back().font);
    entries_.pop_back();
  }
  return entries_.front().font;
}

}  // namespace engine
