#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Asset.h"

namespace engine {

/// A TrueType font's bytes. Devices rasterise text from them (RenderDevice::RasterizeText);
/// callers cache the results in a TextCache.
class Font final : public Asset {
 public:
  static constexpr AssetKind kKind = AssetKind::Font;

  explicit Font(std::vector<std::uint8_t> bytes);

  std::span<const std::uint8_t> bytes() const { return bytes_; }
  /// Unique per font made in this process (cache key; addresses get reused).
  std::uint64_t id() const { return id_; }

 private:
  std::vector<std::uint8_t> bytes_;
  std::uint64_t id_;
};

}  // namespace engine
