#include "game/webservice/PromotePicture.h"

#include <algorithm>
#include <array>

namespace ZOLT::CORE {
namespace {

constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr std::array<std::uint8_t, 4> kHeaderChunk = {'I', 'H', 'D', 'R'};

std::uint32_t BigEndian32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
         (std::uint32_t{bytes[at + 2]} << 8) | std::uint32_t{bytes[at + 3]};
}

}  // namespace

std::shared_ptr<const PromotePicture> PromotePicture::FromPng(std::span<const std::uint8_t> bytes) {
  // Signature (8), IHDR length (4), "IHDR" (4), width (4), height (4).
  constexpr std::size_t kHeaderBytes = 24;
  if (bytes.size() < kHeaderBytes || bytes.size() > kMaxBytes) return nullptr;
  if (!std::equal(kSignature.begin(), kSignature.end(), bytes.begin())) return nullptr;
  if (BigEndian32(bytes, 8) != 13 ||
      !std::equal(kHeaderChunk.begin(), kHeaderChunk.end(), bytes.begin() + 12)) {
    return nullptr;
  }
  const std::uint32_t width = BigEndian32(bytes, 16);
  const std::uint32_t height = BigEndian32(bytes, 20);
  if (width < 1 || width > kMaxSide || height < 1 || height > kMaxSide) return nullptr;
  auto picture = std::make_shared<PromotePicture>();
  picture->png.assign(bytes.begin(), bytes.end());
  picture->width = width;
  picture->height = height;
  return picture;
}

}  // namespace ZOLT::CORE
