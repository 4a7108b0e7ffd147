/*
 * Leans the object to a stored rotation while a tagged collider is in its trigger and resets it on
 * exit. The lean is reapplied on every stay callback, so if one of two marbles leaves, the next
 * stay from the other tips the top over again.
 */
#include "game/adventure/MMSpinTopCollider.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"

namespace ZOLT::MARBLE {

namespace {

bool IsCircle(const engine::Collider2D& other) {
  return other.gameObject().CompareTag(MMSpinTopCollider::kCircleTag);
}

}  // namespace

void MMSpinTopCollider::Bind(engine::Fields& f) {
  // Files give the rotation as Euler angles, the way a rotation is written everywhere else.
  engine::Vec3 degrees = engine::EulerFromQuat(_disrotation);
  f("_disrotation", degrees);
  // Converted back on loading alone, so any other pass leaves the quaternion free of Euler
  // round-trip error.
  if (f.loading()) _disrotation = engine::QuatFromEuler(degrees);
}

void MMSpinTopCollider::OnTriggerEnter2D(engine::Collider2D& other) {
  if (IsCircle(other)) transform().SetRotation(_disrotation);
}

void MMSpinTopCollider::OnTriggerStay2D(engine::Collider2D& other) {
  if (IsCircle(other)) transform().SetRotation(_disrotation);
}

void MMSpinTopCollider::OnTriggerExit2D(engine::Collider2D& other) {
  if (IsCircle(other)) transform().SetRotation(engine::Quat{1.0f, 0.0f, 0.0f, 0.0f});
}

}  // namespace ZOLT::MARBLE
