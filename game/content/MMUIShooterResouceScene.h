#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Sprite;
class SpriteRenderer;
class Template;
class Transform;
}  // namespace engine

namespace ZOLT::MARBLE {

/// The shooter decoration of the resource scene: it spins to random angles and fires a
/// marble every `_timeReload` seconds (ten a second) until the scene closes.
///
/// Scene fields: "_bullet" (marble template with a Rigidbody2D and a collider, gravity off),
/// "_positionInstanceBullet" (muzzle object, a child of the shooter), "_spAfter" (renderer
/// showing the next marble), "_sp" (marble pictures), "_timeReload".
///
/// Each marble waits in the muzzle as a trigger, is fired along the muzzle's up direction at
/// `kBulletSpeed` with its collider solid, and is removed `kBulletLifetime` seconds later,
/// when it has long left the screen, so a splash held up by slow content does not pile up
/// objects.
class MMUIShooterResouceScene final : public engine::Component {
 public:
  void Bind(engine::Fields& fields) override;
  void Start() override;

  /// A recoil: the shooter moves 0.125 units back against its up direction and returns, on
  /// straight segments, in 0.1 s.
  void ShootAnim();

  /// Marbles fired so far (the splash's own count, for checks).
  int firedCount() const { return _firedCount; }

  static constexpr float kBulletSpeed = 10.0f;
  static constexpr double kBulletLifetime = 3.0;
  static constexpr float kRecoilDistance = 0.125f;
  static constexpr double kRecoilSeconds = 0.1;

  const engine::Template* _bullet = nullptr;
  engine::GameObject* _positionInstanceBullet = nullptr;
  engine::SpriteRenderer* _spAfter = nullptr;
  std::vector<std::shared_ptr<engine::Sprite>> _sp;
  engine::WeakRef<engine::GameObject> _ballBefore;
  bool _canShhot = true;
  float _timeReload = 0.1f;

 private:
  engine::Sequence _Shoot();
  /// A marble at the muzzle, waiting as a trigger, with the picture of `_spAfter`; a new
  /// random picture goes to `_spAfter`. Null without a template or muzzle.
  engine::GameObject* _MakeBullet();
  void _Fire(engine::GameObject& ball);
  std::shared_ptr<engine::Sprite> _RandomSprite();

  int _firedCount = 0;
};

}  // namespace ZOLT::MARBLE
