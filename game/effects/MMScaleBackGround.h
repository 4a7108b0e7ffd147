#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace ZOLT::MARBLE {

/// Stretches its background picture (the object's SpriteRenderer) to fill the main camera's
/// view on any screen shape, when it first runs and again after every resize of the screen.
class MMScaleBackGround final : public engine::Component {
 public:
  void Start() override;
  void OnScreenResized() override { _refit = true; }
  /// Refits after a resize; late, so a camera fitted again in the same frame counts.
  void LateUpdate() override;

  /// The local scale that makes a picture of unscaled world size `pictureSize` cover the
  /// view of an orthographic camera of half-height `halfHeight` on a `screenWidth` x
  /// `screenHeight` screen, with a 0.02 margin on each axis: (2h·W/H/w + 0.02, 2h/v + 0.02);
  /// z is 1. A zero screen height counts as 1.
  static engine::Vec3 FitScale(float halfHeight, int screenWidth, int screenHeight,
                               engine::Vec2 pictureSize);
  /// Sets `target`'s x and y scale so `picture`'s sprite fills the main camera's view (z
  /// kept). Computed from the unscaled picture, so a second call gives the same scale. False
  /// (nothing changed) without a camera, a renderer, a sprite or with an empty picture.
  static bool FitToView(engine::Transform& target, const engine::SpriteRenderer* picture);

 private:
  bool _refit = false;
};

}  // namespace ZOLT::MARBLE
