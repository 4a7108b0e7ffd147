#pragma once

#include <memory>

#include "engine/animation/AnimatableColor.h"
#include "engine/render/EnumField.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

enum class SpriteDrawMode : std::uint8_t { Simple, Sliced };
inline constexpr std::array<std::string_view, 2> kSpriteDrawModeNames{"Simple", "Sliced"};
template <>
struct FieldCodec<SpriteDrawMode> : NamedEnumCodec<SpriteDrawMode, kSpriteDrawModeNames> {};

/// Draws a sprite at its object: the sprite's pivot on the object's origin, its world size
/// scaled by the transform, tinted by `color`. Sliced mode stretches the sprite to `size`
/// (world units) keeping its 9-slice borders unscaled. A renderer without a sprite draws
/// nothing.
class SpriteRenderer final : public Renderer, public AnimatableColor {
 public:
  Color animColor() const override { return color_; }
  void SetAnimColor(Color c) override { color_ = c; }
  /// Fields: sprite, color, flipX, flipY, drawMode, size, plus the Renderer's.
  void Bind(Fields& fields) override;

  const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }
  Color color() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  bool flipX() const { return flipX_; }
  void SetFlipX(bool flip) { flipX_ = flip; }
  bool flipY() const { return flipY_; }
  void SetFlipY(bool flip) { flipY_ = flip; }
  SpriteDrawMode drawMode() const { return drawMode_; }
  void SetDrawMode(SpriteDrawMode mode) { drawMode_ = mode; }
  /// Size in world units used by Sliced mode.
  Vec2 size() const { return size_; }
  void SetSize(Vec2 size) { size_ = size; }

  /// Box of the drawn quad in the object's own space.
  Bounds localBounds() const;
  Bounds worldBounds() const override;
  void Draw(DrawContext& ctx) override;

 private:
  Vec2 DrawnSize() const;

  std::shared_ptr<Sprite> sprite_;
  Color color_ = Color::White();
  bool flipX_ = false;
  bool flipY_ = false;
  SpriteDrawMode drawMode_ = SpriteDrawMode::Simple;
  Vec2 size_{1.0f, 1.0f};
};

}  // namespace engine
