#pragma once

#include <memory>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

class BezierPath;

/// Draws the road mesh of the BezierPath on the same object: the sprite's picture repeats
/// along the road once per tile length (across the road it spans the width once), tinted by
/// `color`. Without a sprite the road is plain colour; without a path nothing is drawn.
class MeshRenderer final : public Renderer {
 public:
  /// Fields: sprite, color, plus the Renderer's.
  void Bind(Fields& fields) override;

  const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }
  Color color() const { return color_; }
  void SetColor(Color c) { color_ = c; }

  Bounds worldBounds() const override;
  void Draw(DrawContext& ctx) override;

  /// The road cut so no triangle crosses a tile boundary (a texture cannot repeat inside one
  /// draw), in the object's space: four vertices per quad, uv within the sprite's rectangle.
  /// Exposed for tests.
  struct TiledVertex {
    Vec3 position;
    Vec2 uv;
  };
  const std::vector<TiledVertex>& TiledRoad() const;

 private:
  const BezierPath* Path() const;

  std::shared_ptr<Sprite> sprite_;
  Color color_ = Color::White();
  mutable std::vector<TiledVertex> tiled_;
};

}  // namespace engine
