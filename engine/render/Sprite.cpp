/*
 * Builds sprites from a picture plus a pixel region, repairing bad input once at creation so the
 * getters need no checks. FromImage wraps its image and goes through FromPicture; uv and Texture
 * then work from the stored picture and region.
 */
#include "engine/render/Sprite.h"

#include <algorithm>
#include <cmath>

#include "engine/render/ImageTextures.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::FromImage(std::shared_ptr<const Image> image, PixelRect region,
                                          Vec2 pivot, float pixelsPerUnit, Vec4 border) {
  return FromPicture(std::make_shared<const LazyImage>(std::move(image)), region, pivot,
                     pixelsPerUnit, border);
}

std::shared_ptr<Sprite> Sprite::FromPicture(std::shared_ptr<const LazyImage> picture,
                                            PixelRect region, Vec2 pivot, float pixelsPerUnit,
                                            Vec4 border) {
  // The constructor is private, so std::make_shared cannot be used here.
  auto sprite = std::shared_ptr<Sprite>(new Sprite());
  // picture_ is dereferenced without a test elsewhere, so it must never be null.
  if (!picture) picture = std::make_shared<const LazyImage>(nullptr);
  sprite->picture_ = std::move(picture);
  const int w = sprite->picture_->width();
  const int h = sprite->picture_->height();
  if (region.w <= 0 || region.h <= 0) region = {0, 0, w, h};
  // The origin is clamped before the size, whose limit depends on it: in a 100 pixel wide image, x
  // = 90 with w = 20 becomes w = 10.
  region.x = std::clamp(region.x, 0, std::max(w, 0));
  region.y = std::clamp(region.y, 0, std::max(h, 0));
  region.w = std::clamp(region.w, 0, std::max(w - region.x, 0));
  region.h = std::clamp(region.h, 0, std::max(h - region.y, 0));
  sprite->rect_ = region;
  sprite->pivot_ = (std::isfinite(pivot.x) && std::isfinite(pivot.y)) ? pivot : Vec2{0.5f};
  sprite->pixelsPerUnit_ =
      (std::isfinite(pixelsPerUnit) && pixelsPerUnit > 0.0f) ? pixelsPerUnit : 100.0f;
  sprite->border_ = glm::max(border, Vec4{0.0f});
  return sprite;
}

UvRect Sprite::uv() const {
  const LazyImage& img = *picture_;
  // A picture without pixels would make the divisions below divide by zero.
  if (img.empty()) return {};
  const float iw = static_cast<float>(img.width());
  const float ih = static_cast<float>(img.height());
  return {rect_.x / iw, rect_.y / ih, (rect_.x + rect_.w) / iw, (rect_.y + rect_.h) / ih};
}

TextureId Sprite::Texture(RenderDevice& device) const {
  return ImageTextures::Get(device, picture_->pixels());
}

}  // namespace engine
