#pragma once

#include <cstdint>
#include <list>
#include <span>
#include <vector>

// Included only by the SDL backend's sources.
#include <SDL2/SDL_ttf.h>

namespace engine {

/// Opened SDL_ttf fonts by (font bytes, pixel size, compared by content), the most recently used
/// kept. Each entry holds its own copy of the bytes, which SDL_ttf reads for as long as the font is
/// open.
class SdlFontCache final {
 public:
  explicit SdlFontCache(std::size_t capacity = 8);
  ~SdlFontCache();
  SdlFontCache(const SdlFontCache&) = delete;
  SdlFontCache& operator=(const SdlFontCache&) = delete;

  /// The font at `pixelSize`, or null when the bytes are not a font SDL_ttf can open.
  TTF_Font* Get(std::span<const std::uint8_t> bytes, int pixelSize);
  bool ready() const { return ready_; }

 private:
  struct Entry {
    std::vector<std::uint8_t> bytes;
    int pixelSize = 0;
    TTF_Font* font = nullptr;
  };
  std::list<Entry> entries_;  // most recently used first
  std::size_t capacity_;
  bool ready_ = false;
};

}  // namespace engine
