#pragma once

#include <memory>

#include "engine/core/Asset.h"
#include "engine/core/Math.h"
#include "engine/render/Image.h"
#include "engine/render/LazyImage.h"
#include "engine/render/RenderDevice.h"

namespace engine {

/// Texture coordinates of a rectangle: (u0, v0) at its top-left corner, (u1, v1) at its
/// bottom-right, v growing downward like image rows.
struct UvRect {
  float u0 = 0.0f, v0 = 0.0f, u1 = 1.0f, v1 = 1.0f;
};

/// A rectangle of a shared image, placed in the world: a pivot and a pixels-per-unit scale
/// turn pixels into world units. Sizes are known without any window or any decoding; the
/// pixels are decoded when first asked for (drawing them) and the texture is uploaded lazily
/// per device.
class Sprite final : public Asset {
 public:
  static constexpr AssetKind kKind = AssetKind::Sprite;

  /// A sprite of `region` of `image` (an empty region, w = 0, is the whole image; a region is
  /// clamped to the image). `pivot` is 0..1 from the region's bottom-left corner; a ppu that
  /// is not positive and finite counts as 100. `border` (left, bottom, right, top, pixels) is
  /// for 9-slice drawing. A null image gives an empty 0x0 sprite.
  static std::shared_ptr<Sprite> FromImage(std::shared_ptr<const Image> image,
                                           PixelRect region = {}, Vec2 pivot = {0.5f, 0.5f},
                                           float pixelsPerUnit = 100.0f, Vec4 border = Vec4{0.0f});
  /// The same for a picture decoded when first drawn (null: an empty picture).
  static std::shared_ptr<Sprite> FromPicture(std::shared_ptr<const LazyImage> picture,
                                             PixelRect region = {}, Vec2 pivot = {0.5f, 0.5f},
                                             float pixelsPerUnit = 100.0f,
                                             Vec4 border = Vec4{0.0f});

  /// The pixels (decoded now when they were not yet).
  const Image& image() const { return *picture_->pixels(); }
  const std::shared_ptr<const Image>& sharedImage() const { return picture_->pixels(); }
  const LazyImage& picture() const { return *picture_; }
  /// Region in the image, in pixels, origin top-left.
  PixelRect rect() const { return rect_; }
  Vec2 pivot() const { return pivot_; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  Vec4 border() const { return border_; }
  /// Region size in pixels.
  Vec2 pixelSize() const { return {static_cast<float>(rect_.w), static_cast<float>(rect_.h)}; }
  /// Region size in world units (pixels / ppu).
  Vec2 worldSize() const { return pixelSize() / pixelsPerUnit_; }
  /// The region's texture coordinates within the image's texture.
  UvRect uv() const;
  /// The image's texture on `device` (uploaded once, shared with sprites of the same image).
  TextureId Texture(RenderDevice& device) const;

 private:
  Sprite() = default;

  std::shared_ptr<const LazyImage> picture_;
  PixelRect rect_;
  Vec2 pivot_{0.5f};
  float pixelsPerUnit_ = 100.0f;
  Vec4 border_{0.0f};
};

}  // namespace engine
