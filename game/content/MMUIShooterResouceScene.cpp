/*
 * Keeps one marble waiting at the muzzle and fires it in an endless sequence. Start makes the
 * first marble before the sequence begins, and each later pass fires the waiting one, turns the
 * shooter and makes the next. The preview picture in _spAfter goes to the marble being made before
 * a new picture is drawn, so the preview shows what comes next.
 */
#include "game/content/MMUIShooterResouceScene.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/core/tween/TransformTweens.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace ZOLT::MARBLE {

void MMUIShooterResouceScene::Bind(engine::Fields& f) {
  f("_bullet", _bullet);
  f("_positionInstanceBullet", _positionInstanceBullet);
  f("_spAfter", _spAfter);
  f("_sp", _sp);
  f("_canShhot", _canShhot);
  f("_timeReload", _timeReload);
}

void MMUIShooterResouceScene::Start() {
  _ballBefore = _MakeBullet();
  StartSequence(_Shoot());
}

engine::Sequence MMUIShooterResouceScene::_Shoot() {
  while (true) {
    if (_canShhot) {
      if (engine::GameObject* ball = _ballBefore.get()) _Fire(*ball);
      // Turn after firing and before making: the shot leaves along the old direction, and the next
      // marble is placed at the muzzle's new position and rotation.
      transform().SetLocalAngleZ(static_cast<float>(engine().random().Range(1, 360)));
      _ballBefore = _MakeBullet();
    }
    // The float field is read back to the microsecond (0.1f is a hair above 0.1 s, which
    // would end each wait a frame late); a reload of zero or a bad value still waits a frame,
    // so the loop cannot spin.
    const double reload = std::round(static_cast<double>(_timeReload) * 1e6) / 1e6;
    // 0.1f times 1e6 is about 100000.0015, which rounds to 100000 and gives 0.1. A positive value
    // under half a microsecond rounds to zero and waits a frame instead.
    if (std::isfinite(reload) && reload > 0.0) {
      co_await engine::Wait(reload);
    } else {
      co_await engine::NextFrame();
    }
  }
}

engine::GameObject* MMUIShooterResouceScene::_MakeBullet() {
  if (!_bullet || !_positionInstanceBullet) return nullptr;
  const engine::Transform& muzzle = _positionInstanceBullet->transform();
  engine::GameObject* ball = engine().Instantiate(*_bullet, muzzle.position(), muzzle.rotation());
  if (!ball) return nullptr;
  if (auto* picture = ball->GetComponent<engine::SpriteRenderer>(); picture && _spAfter) {
    picture->SetSprite(_spAfter->sprite());
  }
  if (auto* collider = ball->GetComponent<engine::Collider2D>()) collider->SetIsTrigger(true);
  if (_spAfter) {
    if (auto next = _RandomSprite()) _spAfter->SetSprite(std::move(next));
  }
  return ball;
}

void MMUIShooterResouceScene::_Fire(engine::GameObject& ball) {
  const engine::Vec3 up =
      _positionInstanceBullet ? _positionInstanceBullet->transform().up() : transform().up();
  if (auto* body = ball.GetComponent<engine::Rigidbody2D>()) {
    body->SetVelocity(engine::Vec2(up.x, up.y) * kBulletSpeed);
  }
  if (auto* collider = ball.GetComponent<engine::Collider2D>()) collider->SetIsTrigger(false);
  // Removal is delayed: at 10 units a second for 3 s a marble covers about 30 units, and about 30
  // fired marbles exist at once with the default reload.
  engine().Destroy(ball, kBulletLifetime);
  ++_firedCount;
}

std::shared_ptr<engine::Sprite> MMUIShooterResouceScene::_RandomSprite() {
  if (_sp.empty()) return nullptr;
  // Range must leave out its upper end here, or the index could equal the size of _sp.
  return _sp[static_cast<std::size_t>(engine().random().Range(0, static_cast<int>(_sp.size())))];
}

void MMUIShooterResouceScene::ShootAnim() {
  engine::Transform& t = transform();
  const engine::Vec3 start = t.position();
  const engine::Vec3 back = start - t.up() * kRecoilDistance;
  engine::MovePath(engine().tweens(), t, {start, back, start}, kRecoilSeconds);
}

}  // namespace ZOLT::MARBLE
