#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace ZOLT::MARBLE {

/// An obstacle on the play field that destroys a fired marble touching it. It may move (a
/// tween or an animator), so every test reads its current place. Registers with the enabled
/// chain controller while enabled.
///
/// Scene fields: "_isColliderOfBoss" (the boss level's own barrier). The radius is the
/// object's CircleCollider2D radius × local x scale, read when created; the collider stays.
class MMBarrierCotroller final : public engine::Component {
 public:
  void Bind(engine::Fields& fields) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  /// Refreshes the place from the object, then: planar distance < radius + `radius`.
  bool CheckSimpleCollision(engine::Vec3 postion, float radius);

  engine::Vec3 _position{0.0f};
  float _radius = 0.0f;
  bool _isColliderOfBoss = false;
};

}  // namespace ZOLT::MARBLE
