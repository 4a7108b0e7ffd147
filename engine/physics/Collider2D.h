#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/ColliderGeometry.h"

class b2Body;
class b2Fixture;

namespace engine {

class PhysicsWorld2D;
class Rigidbody2D;

/// Base of the 2D colliders: a shape on the object, in the physics world while the
/// component is active and enabled (disabling it removes the shape, enabling adds it back).
///
/// - The shape follows the object's Transform and scales with its lossy scale (x, y).
/// - It moves with the Rigidbody2D on its object or the nearest parent; without one the
///   collider is static, and moving or scaling its object still moves it (the world
///   re-reads every transform whose version changed, before each step and each query).
/// - Queries filter on the object's layer as it is at the time of the query.
/// - A trigger has no collision response; it reports overlaps through OnTriggerEnter2D,
///   OnTriggerStay2D and OnTriggerExit2D (the rule is on PhysicsWorld2D).
class Collider2D : public Component {
 public:
  ~Collider2D() override;

  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);
  /// Centre of the shape relative to the object, in its local (unscaled) units.
  Vec2 offset() const { return offset_; }
  void SetOffset(Vec2 offset);

  /// The Rigidbody2D the collider moves with; null while static or outside a world.
  Rigidbody2D* attachedRigidbody() const { return attached_; }
  /// Whether the shape covers `worldPoint` (false while outside a world or not simulated).
  bool OverlapPoint(Vec2 worldPoint);

  void Bind(Fields& fields) override;
  void OnEnable() override;
  void OnDisable() override;

 protected:
  Collider2D() = default;
  /// The outline in the object's local space, before scale, with the offset applied.
  virtual void Geometry(ColliderGeometry& out) const = 0;
  /// Tells the world to rebuild the shape before the next step or query.
  void MarkShapeDirty() {
    shapeDirty_ = true;
    warnedShape_ = false;
  }

 private:
  friend class PhysicsWorld2D;
  friend class Physics2D;
  friend class TriggerContacts;

  PhysicsWorld2D* world_ = nullptr;
  Rigidbody2D* attached_ = nullptr;
  b2Body* body_ = nullptr;        // carries the fixtures: the attached body's, or staticBody_
  b2Body* staticBody_ = nullptr;  // owned while the collider has no Rigidbody2D
  std::vector<b2Fixture*> fixtures_;
  ColliderGeometry built_;  // what the fixtures were made from, in body space
  bool builtSensor_ = false;
  bool synced_ = false;
  bool shapeDirty_ = true;
  bool warnedShape_ = false;  // a shapeless outline is reported once per change
  std::uint32_t syncedVersion_ = 0;
  std::uint64_t order_ = 0;  // registration order, the tie-break for picking

  Vec2 offset_{0.0f};
  bool isTrigger_ = false;
};

}  // namespace engine
