/*
 * Looks up rasterised strings in an ordered map and makes the missing ones on the device. Each
 * lookup stamps its entry with the frame counter, EndFrame advances that counter and evicts by the
 * stamp, and textures are destroyed only through the device found by the stored serial.
 */
#include "engine/render/TextCache.h"

#include <algorithm>

#include "engine/render/Font.h"

namespace engine {

TextCache::~TextCache() {
  Clear();
}

const CachedText& TextCache::Get(RenderDevice& device, const Font& font, std::string_view text,
                                 int pixelSize, int wrapWidth) {
  static const CachedText kNone{};
  if (device.serial() != deviceSerial_) {
    // Clear runs before the serial changes, because it finds the device that owns the old textures
    // by that serial.
    Clear();
    deviceSerial_ = device.serial();
  }
  if (text.empty()) return kNone;
  pixelSize = std::clamp(pixelSize, 1, 512);
  wrapWidth = std::max(wrapWidth, 0);
  Key key{font.id(), std::string(text), pixelSize, wrapWidth};
  auto it = entries_.find(key);
  if (it == entries_.end()) {
    ++rasterizations_;
    CachedText made;
    const Image pixels = device.RasterizeText(font.bytes(), text, pixelSize, wrapWidth);
    if (!pixels.empty()) {
      made.texture = device.CreateTexture(pixels);
      if (made.texture != 0) {
        made.width = pixels.width;
        made.height = pixels.height;
      }
    }
    // A failed rasterisation is kept too, with texture 0, so it is not retried each frame while in
    // use.
    it = entries_.emplace(std::move(key), Entry{made, frame_}).first;
  }
  it->second.lastUsed = frame_;
  return it->second.text;
}

void TextCache::EndFrame() {
  ++frame_;
  RenderDevice* device = RenderDevice::FindLive(deviceSerial_);
  for (auto it = entries_.begin(); it != entries_.end();) {
    // With a limit of 120, an entry last used at frame 10 goes when the counter reaches 131.
    if (frame_ - it->second.lastUsed > static_cast<std::uint64_t>(std::max(maxIdleFrames_, 0))) {
      if (device && it->second.text.texture != 0) device->DestroyTexture(it->second.text.texture);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

void TextCache::Clear() {
  if (RenderDevice* device = RenderDevice::FindLive(deviceSerial_)) {
    for (auto& [key, entry] : entries_) {
      if (entry.text.texture != 0) device->DestroyTexture(entry.text.texture);
    }
  }
  entries_.clear();
}

}  // namespace engine
