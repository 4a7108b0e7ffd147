/*
 * Tells whether a circle reaches a bridge area and hands out that area's sorting order. Enabling
 * and disabling add it to and remove it from the current controller, if there is one. The geometry
 * is captured once, by Start or the first test, so moving or scaling the object later does not
 * change the result.
 */
#include "game/gameplay/MMTopDownMarble.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Renderer.h"
#include "game/gameplay/MMMablesController.h"

namespace ZOLT::MARBLE {

void MMTopDownMarble::Bind(engine::Fields& f) {
  f("Style", Style);
}

void MMTopDownMarble::OnEnable() {
  if (MMMablesController* c = MMMablesController::CurrentInstance()) c->AddBridge(this);
}

void MMTopDownMarble::OnDisable() {
  if (MMMablesController* c = MMMablesController::CurrentInstance()) c->RemoveBridge(this);
}

void MMTopDownMarble::Start() {
  _GetAreaTopDown();
}

void MMTopDownMarble::_GetAreaTopDown() {
  if (_hasArea) return;
  _hasArea = true;
  _position = transform().position();
  if (auto* box = GetComponent<engine::BoxCollider2D>()) {
    const engine::Vec3 scale = transform().localScale();
    _rectsSize = engine::Vec2{box->size().x * scale.x, box->size().y * scale.y};
    // A 4 x 2 box at scale 0.5 becomes 2 x 1 with edge 1, so a circle of radius 0.25 counts within
    // 1.25 of the centre. Without a box the edge stays 0 and only the circle's radius counts.
    _minEdge = std::min(_rectsSize.x, _rectsSize.y);
    engine().Destroy(*box);
  }
}

bool MMTopDownMarble::CheckSimpleCollision(engine::Vec3 postion, float radius) {
  _GetAreaTopDown();
  return MMMablesController::_Distance2D(_position, postion) < _minEdge + radius;
}

void MMTopDownMarble::SetSortingOrder(engine::Renderer* sprite) const {
  if (sprite != nullptr) sprite->SetSortingOrder(Style);
}

}  // namespace ZOLT::MARBLE
