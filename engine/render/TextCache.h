#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include "engine/render/RenderDevice.h"

namespace engine {

class Font;

/// A rasterised text: white pixels on transparent in a texture of the device.
struct CachedText {
  TextureId texture = 0;  // 0 when the text is empty or could not be rasterised
  int width = 0;          // pixels
  int height = 0;
};

/// Rasterised texts by (font, text, pixel size, wrap width), shared by world text and UI
/// text so each string is rasterised once and re-rasterised only when one of those changes.
/// One cache serves one device; given another device it starts over. Entries unused for
/// `maxIdleFrames` frames are dropped by EndFrame.
class TextCache final {
 public:
  explicit TextCache(int maxIdleFrames = 120) : maxIdleFrames_(maxIdleFrames) {}
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  /// The text rasterised at `pixelSize` (clamped to 1..512), wrapped at `wrapWidth` pixels
  /// (0 = only at line breaks). The reference stays valid until the next EndFrame or Clear.
  const CachedText& Get(RenderDevice& device, const Font& font, std::string_view text,
                        int pixelSize, int wrapWidth = 0);
  /// Ends a frame: destroys entries not used for maxIdleFrames frames.
  void EndFrame();
  /// Destroys every entry.
  void Clear();
  std::size_t size() const { return entries_.size(); }
  /// Rasterisations done since construction (for tests of the caching).
  std::size_t rasterizations() const { return rasterizations_; }

 private:
  using Key = std::tuple<std::uint64_t, std::string, int, int>;  // font id, text, size, wrap
  struct Entry {
    CachedText text;
    std::uint64_t lastUsed = 0;
  };

  std::uint64_t deviceSerial_ = 0;
  std::map<Key, Entry, std::less<>> entries_;
  std::uint64_t frame_ = 0;
  int maxIdleFrames_;
  std::size_t rasterizations_ = 0;
};

}  // namespace engine
