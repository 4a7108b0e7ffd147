/*
 * Connects a collider component to its physics world. Enabling registers it and disabling removes
 * it, while edits only set flags that the world acts on at its next step or query.
 */
#include "engine/physics/Collider2D.h"

#include <box2d/box2d.h>

#include "engine/core/Fields.h"
#include "engine/physics/PhysicsWorld2D.h"

namespace engine {

Collider2D::~Collider2D() {
  // Normally OnDisable has left the world already; this covers a component freed unseen.
  if (world_) world_->ForgetCollider(*this);
}

void Collider2D::SetIsTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  // The outline is unchanged, so warnedShape_ keeps its value, unlike in MarkShapeDirty.
  shapeDirty_ = true;
}

void Collider2D::SetOffset(Vec2 offset) {
  offset_ = offset;
  MarkShapeDirty();
}

bool Collider2D::OverlapPoint(Vec2 worldPoint) {
  if (!world_) return false;
  // Must precede the loop, since pending edits can still change the fixtures.
  world_->SyncTransforms();
  for (b2Fixture* f : fixtures_) {
    if (f->GetBody()->IsEnabled() && f->TestPoint(b2Vec2(worldPoint.x, worldPoint.y))) return true;
  }
  return false;
}

void Collider2D::Bind(Fields& f) {
  f("isTrigger", isTrigger_);
  f("offset", offset_);
  if (f.loading()) MarkShapeDirty();
}

void Collider2D::OnEnable() {
  if (PhysicsWorld2D* w = PhysicsWorld2D::For(engine())) w->AddCollider(*this);
}

void Collider2D::OnDisable() {
  if (world_) world_->RemoveCollider(*this);
}

}  // namespace engine
