#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class b2Body;

namespace engine {

class PhysicsWorld2D;

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };
enum class ForceMode2D { Force = 0, Impulse = 1 };

/// A physics body for the colliders on its object and its children.
///
/// The Transform stays the authority on where things are: before each step a body whose
/// Transform changed (a tween, game code) is moved to the Transform's world position and
/// angle about the view axis; after the step a Dynamic or Kinematic body that moved writes
/// its pose back to the Transform (position x, y and a turn about the view axis).
/// Disabling the component or deactivating its object takes the body out of the world, like
/// `simulated` false; its colliders then count as static until it is back.
/// Values set while the body is outside a world are kept and applied when it joins one.
class Rigidbody2D final : public Component {
 public:
  ~Rigidbody2D() override;

  RigidbodyType2D bodyType() const { return type_; }
  void SetBodyType(RigidbodyType2D type);
  bool isKinematic() const { return type_ == RigidbodyType2D::Kinematic; }
  /// true makes the body Kinematic, false Dynamic.
  void SetIsKinematic(bool kinematic);
  /// A body that is not simulated neither moves nor touches anything: no collisions, no
  /// trigger contacts, not found by queries.
  bool simulated() const { return simulated_; }
  void SetSimulated(bool simulated);

  /// Linear velocity in units per second.
  Vec2 velocity() const;
  void SetVelocity(Vec2 velocity);
  /// Angular velocity in degrees per second, counter-clockwise.
  float angularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);
  float gravityScale() const { return gravityScale_; }
  void SetGravityScale(float scale);
  /// Mass of a Dynamic body, spread over its colliders' areas; at least 0.0001.
  float mass() const { return mass_; }
  void SetMass(float mass);
  /// Linear and angular damping (drag), 0 or more.
  float drag() const { return drag_; }
  void SetDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);
  bool freezeRotation() const { return freezeRotation_; }
  void SetFreezeRotation(bool freeze);

  /// World position of the body (of the Transform while outside a world).
  Vec2 position() const;
  /// Angle about the view axis in degrees.
  float rotation() const;
  /// Moves the body to `position` during the next fixed step, as a motion (a Kinematic body
  /// ends exactly there; a Dynamic one as far as collisions let it). Outside a world, or not
  /// simulated, the Transform is set at once.
  void MovePosition(Vec2 position);
  /// Turns the body to `degrees` during the next fixed step, like MovePosition.
  void MoveRotation(float degrees);
  /// Pushes a Dynamic body through its centre of mass; ignored outside a world.
  void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);

  void Bind(Fields& fields) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld2D;

  /// Keeps the live values in the fields before the body goes away.
  void CaptureState();

  PhysicsWorld2D* world_ = nullptr;
  b2Body* body_ = nullptr;
  bool synced_ = false;
  std::uint32_t syncedVersion_ = 0;
  bool massDirty_ = true;
  std::optional<Vec2> pendingPosition_;
  std::optional<float> pendingAngle_;  // radians

  RigidbodyType2D type_ = RigidbodyType2D::Dynamic;
  bool simulated_ = true;
  Vec2 velocity_{0.0f};
  float angularVelocity_ = 0.0f;  // degrees per second
  float gravityScale_ = 1.0f;
  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool freezeRotation_ = false;
};

}  // namespace engine
