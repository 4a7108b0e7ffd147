#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Animator;
class GameObject;
class SkeletonAnimation;
}  // namespace engine

namespace ZOLT::MARBLE {

enum class TUNNEL : std::int32_t {
  BEGIN = 0,  // a tunnel mouth: fired marbles pass over it without hitting anything
  END = 1,    // the hole: its glow and animation follow the front marble
};

/// A tunnel gate of a map: a track mouth (BEGIN) or the hole (END). Registers with the
/// enabled chain controller while enabled.
///
/// Scene fields: "Style" (0 or 1), "_listIndex" (track: 0 first, any other the second),
/// "_effectHole" (the glow object, optional), "_animHole" (the hole's Animator, optional;
/// without one a SkeletonAnimation on the object or its children is driven instead).
class MMTunnelGate final : public engine::Component {
 public:
  void Bind(engine::Fields& fields) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

  /// Takes the gate's place and radius (circle collider radius × local x scale; 0 without
  /// a collider) and removes the collider. Runs once; later calls do nothing.
  void GetAreaTunnelGate();
  /// Planar distance from the gate < its radius + `radius`. Takes the area first when the
  /// gate has not run yet.
  bool CheckSimpleCollision(engine::Vec3 postion, float radius);
  /// Above 85 percent the glow shows and the animation runs at 0.75; else glow hidden, 0.25.
  void _CheckPositionMarbleForward(float percent);

  TUNNEL Style = TUNNEL::BEGIN;
  std::int32_t _listIndex = 0;
  engine::Vec3 _position{0.0f};
  float _radius = 0.0f;
  engine::GameObject* _effectHole = nullptr;
  engine::Animator* _animHole = nullptr;

  static constexpr float kGlowPercent = 85.0f;
  static constexpr float kFastSpeed = 0.75f;
  static constexpr float kSlowSpeed = 0.25f;

 private:
  engine::SkeletonAnimation* _skeletonHole = nullptr;
  bool _hasArea = false;
};

}  // namespace ZOLT::MARBLE
