/*
 * Tests circles against a round gate area and switches the hole's glow and animation speed by a
 * marble's progress. The gate joins the current controller while enabled, and its area is captured
 * once, by Start or the first test, after which the collider is removed.
 */
#include "game/gameplay/MMTunnelGate.h"

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/SkeletonAnimation.h"
#include "game/gameplay/MMMablesController.h"

namespace ZOLT::MARBLE {

void MMTunnelGate::Bind(engine::Fields& f) {
  f("Style", Style);
  f("_listIndex", _listIndex);
  f("_effectHole", _effectHole);
  f("_animHole", _animHole);
}

void MMTunnelGate::Awake() {
  // The skeleton is searched for only when the scene set no _animHole.
  if (_animHole == nullptr) _skeletonHole = GetComponentInChildren<engine::SkeletonAnimation>(true);
}

void MMTunnelGate::OnEnable() {
  if (MMMablesController* c = MMMablesController::CurrentInstance()) c->AddTunnel(this);
}

void MMTunnelGate::OnDisable() {
  if (MMMablesController* c = MMMablesController::CurrentInstance()) c->RemoveTunnel(this);
}

void MMTunnelGate::Start() {
  GetAreaTunnelGate();
}

void MMTunnelGate::GetAreaTunnelGate() {
  if (_hasArea) return;
  _hasArea = true;
  _position = transform().position();
  if (auto* collider = GetComponent<engine::CircleCollider2D>()) {
    // Only the x scale counts, so the area stays a circle under uneven scaling: radius 0.5 at x
    // scale 2 gives 1.
    _radius = collider->radius() * transform().localScale().x;
    engine().Destroy(*collider);
  }
}

bool MMTunnelGate::CheckSimpleCollision(engine::Vec3 postion, float radius) {
  GetAreaTunnelGate();
  // Strictly less: with radii 1 and 0.25, a distance of exactly 1.25 is not a hit.
  return MMMablesController::_Distance2D(_position, postion) < _radius + radius;
}

void MMTunnelGate::_CheckPositionMarbleForward(float percent) {
  // Worked out afresh on each call, so a lower percent turns the glow off and slows the animation
  // again; a value equal to kGlowPercent still counts as far.
  const bool nearHole = percent > kGlowPercent;
  if (_effectHole != nullptr) _effectHole->SetActive(nearHole);
  const float speed = nearHole ? kFastSpeed : kSlowSpeed;
  if (_animHole != nullptr) _animHole->SetSpeed(speed);
  if (_skeletonHole != nullptr) _skeletonHole->SetTimeScale(speed);
}

}  // namespace ZOLT::MARBLE
