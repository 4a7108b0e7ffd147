#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace ZOLT::CORE {

/// A promote picture as the game keeps it: the PNG bytes as they came (and as they are cached)
/// and the size its header gives. The game has no decoder of its own without a window (the
/// engine decodes pictures only in its SDL backend, for named assets), so the bytes are kept
/// whole for whoever shows them.
struct PromotePicture {
  /// Largest picture file accepted, downloaded or cached.
  static constexpr std::size_t kMaxBytes = 1024 * 1024;
  /// Largest width and height accepted.
  static constexpr std::uint32_t kMaxSide = 4096;

  std::vector<std::uint8_t> png;
  std::uint32_t width = 0;
  std::uint32_t height = 0;

  /// The picture of `bytes` when they are a PNG file: the PNG signature, then an IHDR chunk
  /// of 13 bytes whose width and height lie in 1..kMaxSide, and no more than kMaxBytes in
  /// all. Null otherwise. The rest of the file is not checked: whoever decodes it must still
  /// expect a damaged file.
  static std::shared_ptr<const PromotePicture> FromPng(std::span<const std::uint8_t> bytes);
};

}  // namespace ZOLT::CORE
