#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Transform;
}

namespace ZOLT::MARBLE {

class MMMablesController;

/// Aiming aids of the shooter: stretches the arrow to the marble it points at and lights the
/// outline of the aimed colour run. Both cast a 2D ray from `_beginRaycat` along the aim
/// direction against the physics layer "Game" and act only on objects tagged "Marbles".
///
/// Scene fields: "_beginRaycat" (where the ray starts; the driver's own object when unset),
/// "_arrow" (the arrow's holder, whose y scale is the arrow's length).
class MMShoterControllShader final : public engine::Component {
 public:
  /// Seconds between two arrow updates.
  static constexpr float kArrowInterval = 0.5f;
  /// Seconds the arrow takes to reach its new length.
  static constexpr float kArrowTweenSeconds = 0.4f;
  /// Seconds between two outline updates.
  static constexpr float kOutlineInterval = 1.5f;

  void Bind(engine::Fields& fields) override;
  void Start() override;

  /// Called each frame with the aim direction `d` (screen pixels, any length): every 0.5 s
  /// of game time the arrow's y scale is tweened to the planar distance from this object to
  /// the marble the ray meets.
  void UpdateArrow(engine::Vec2 d);
  /// Called each frame with the aim direction: every 1.5 s of game time the marble the ray
  /// meets gets its inner outline, and `controller` (may be null) outlines its colour run.
  void UpdateRaycat(engine::Vec2 d, MMMablesController* controller);

  engine::Transform* _beginRaycat = nullptr;
  engine::Transform* _arrow = nullptr;
  float _numberUpdate = 0.0f;
  float _numberUpdateArrow = 0.0f;
  /// Mask of the physics layer "Game".
  std::uint32_t _layerMask = 0;

 private:
  void _InitLayerMask();
  /// The object tagged "Marbles" that the aim ray meets first, or null.
  engine::GameObject* _CastAim(engine::Vec2 d);
  float _FrameTime() const;

  bool _hasLayerMask = false;
};

}  // namespace ZOLT::MARBLE
