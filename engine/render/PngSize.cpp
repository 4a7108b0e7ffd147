/*
 * Reads a picture's width and height from the first 24 bytes of a PNG by checking fixed offsets in
 * order, without decoding any pixels.
 */
#include "engine/render/PngSize.h"

#include <algorithm>
#include <array>

namespace engine {

namespace {

constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr std::array<std::uint8_t, 4> kHeaderChunk = {'I', 'H', 'D', 'R'};

// Puts four bytes together, most significant first: 00 00 01 00 gives 256. There is no bounds
// check here, so callers must make sure that at + 4 does not pass the end.
std::uint32_t BigEndian32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
         (std::uint32_t{bytes[at + 2]} << 8) | std::uint32_t{bytes[at + 3]};
}

}  // namespace

std::optional<PictureSize> PngSize(std::span<const std::uint8_t> bytes) {
  // Signature (8), IHDR length (4), "IHDR" (4), width (4), height (4).
  constexpr std::size_t kHeaderBytes = 24;
  constexpr std::uint32_t kLargestSide = 0x7FFFFFFFu;  // the PNG format's own limit
  // Has to come before the reads below, the last of which takes bytes 20 to 23.
  if (bytes.size() < kHeaderBytes) return std::nullopt;
  if (!std::equal(kSignature.begin(), kSignature.end(), bytes.begin())) return std::nullopt;
  if (BigEndian32(bytes, 8) != 13 ||
      !std::equal(kHeaderChunk.begin(), kHeaderChunk.end(), bytes.begin() + 12)) {
    return std::nullopt;
  }
  const PictureSize size{BigEndian32(bytes, 16), BigEndian32(bytes, 20)};
  if (size.width < 1 || size.width > kLargestSide || size.height < 1 ||
      size.height > kLargestSide) {
    return std::nullopt;
  }
  return size;
}

}  // namespace engine
