/*
 * Tests a circle on the play field against a marble's circle, and adds itself to or removes itself
 * from the current chain controller as it is enabled and disabled.
 */
#include "game/gameplay/MMBarrierCotroller.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/CircleCollider2D.h"
#include "game/gameplay/MMMablesController.h"

namespace ZOLT::MARBLE {

void MMBarrierCotroller::Bind(engine::Fields& f) {
  f("_isColliderOfBoss", _isColliderOfBoss);
}

void MMBarrierCotroller::Awake() {
  _position = transform().position();
  // Without a circle collider the radius stays 0, and the barrier acts as a single point.
  if (auto* collider = GetComponent<engine::CircleCollider2D>()) {
    _radius = collider->radius() * transform().localScale().x;
  }
}

void MMBarrierCotroller::OnEnable() {
  if (MMMablesController* c = MMMablesController::CurrentInstance()) c->AddBarrier(this);
}

void MMBarrierCotroller::OnDisable() {
  if (MMMablesController* c = MMMablesController::CurrentInstance()) c->RemoveBarrier(this);
}

bool MMBarrierCotroller::CheckSimpleCollision(engine::Vec3 postion, float radius) {
  _position = transform().position();
  // Strictly less, so circles that just touch do not collide: with radii 0.5 and 0.25, a distance
  // of 0.75 is a miss and 0.7 a hit.
  return MMMablesController::_Distance2D(_position, postion) < _radius + radius;
}

}  // namespace ZOLT::MARBLE
