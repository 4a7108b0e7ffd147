#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace engine {

struct PictureSize {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

/// The size a PNG file's header gives: the PNG signature, then an IHDR chunk of 13 bytes with
/// a width and height of 1 to 2^31 - 1 each. Nothing when `bytes` do not start that way. The
/// rest of the file is not looked at: whoever decodes it must still expect a damaged file.
std::optional<PictureSize> PngSize(std::span<const std::uint8_t> bytes);

}  // namespace engine
