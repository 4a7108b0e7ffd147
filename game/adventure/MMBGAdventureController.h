#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace engine {
class Sprite;
class SpriteRenderer;
}  // namespace engine

namespace ZOLT::MARBLE {

/// The background holder of a game scene: its background picture, the road look the chain
/// controller gives the road meshes, and the fit of the background to the camera view.
///
/// Until the background choice is built, ChangeBG keeps the scene's picture and road; the
/// fit is the real one.
///
/// Scene fields: "_bgGamePlay" (the background renderer; the holder's own when not set),
/// "_materialRoad" (road material), "_spriteRoad" (road picture, which a material cannot
/// carry: renderers hold their pictures themselves).
class MMBGAdventureController final : public engine::Component {
 public:
  void Bind(engine::Fields& fields) override;
  void Awake() override;

  /// Picks the background and road of the level; for now the scene's own stay.
  void ChangeBG();
  /// Scales the holder so the background covers the main camera's view with a 0.02 margin
  /// on each axis: (2h × W ÷ H ÷ w + 0.02, 2h ÷ v + 0.02, z kept), h the camera's half-height,
  /// W × H the screen, w × v the picture's unscaled world size (so a second call gives the
  /// same scale). Nothing without a camera or a picture.
  void ScaleBackGround();
  /// The local scale ScaleBackGround gives for those figures (z is 1).
  static engine::Vec3 FitScale(float halfHeight, int screenWidth, int screenHeight,
                               engine::Vec2 pictureSize);

  const engine::Material* DefaultRoadMaterial() const { return &_materialRoad; }
  const std::shared_ptr<engine::Sprite>& DefaultRoadSprite() const { return _spriteRoad; }

  engine::SpriteRenderer* _bgGamePlay = nullptr;
  engine::Material _materialRoad;
  std::shared_ptr<engine::Sprite> _spriteRoad;
};

}  // namespace ZOLT::MARBLE
