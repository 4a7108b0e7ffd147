/*
 * Accepts a PNG by its length and header size alone, without decoding it, and copies the bytes so
 * that the picture does not depend on the caller's buffer.
 */
#include "game/webservice/PromotePicture.h"

#include "engine/render/PngSize.h"

namespace ZOLT::CORE {

std::shared_ptr<const PromotePicture> PromotePicture::FromPng(std::span<const std::uint8_t> bytes) {
  if (bytes.size() > kMaxBytes) return nullptr;
  const std::optional<engine::PictureSize> size = engine::PngSize(bytes);
  if (!size || size->width > kMaxSide || size->height > kMaxSide) return nullptr;
  auto picture = std::make_shared<PromotePicture>();
  picture->png.assign(bytes.begin(), bytes.end());
  picture->width = size->width;
  picture->height = size->height;
  return picture;
}

}  // namespace ZOLT::CORE
