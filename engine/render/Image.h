#pragma once

#include <cstdint>
#include <vector>

namespace engine {

/// Pixels in memory: RGBA, 8 bits a channel, rows top to bottom.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4

  bool empty() const { return width <= 0 || height <= 0; }
  std::uint32_t PixelAt(int x, int y) const {  // 0xRRGGBBAA
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    return (std::uint32_t{rgba[i]} << 24) | (std::uint32_t{rgba[i + 1]} << 16) |
           (std::uint32_t{rgba[i + 2]} << 8) | rgba[i + 3];
  }
};

}  // namespace engine
