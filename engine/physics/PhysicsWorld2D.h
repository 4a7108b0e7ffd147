#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Math.h"

class b2Body;
class b2World;

namespace engine {

class Collider2D;
class Engine;
class Rigidbody2D;
class Transform;
class TriggerContacts;

/// The 2D physics world of one engine (Box2D underneath). The app or test makes it after
/// the engine, registers it with `engine.AddSystem(&world)` and destroys it before the
/// engine; components join the world of their engine when enabled, and the world adopts
/// those enabled before it existed. Destroying the world drops every contact without calls
/// and leaves the components off-world (their settings kept).
///
/// Each fixed step: transforms are read into bodies and shapes (SyncTransforms), Box2D
/// steps by the fixed step, moved bodies write their pose back, then trigger contacts are
/// delivered.
///
/// Trigger rule: two colliders are in trigger contact while their shapes overlap, when at
/// least one of them is a trigger and at least one is attached to a Dynamic or Kinematic
/// Rigidbody2D (colliders without a body, or on a Static one, never report to each other;
/// two colliders on the same body neither). Each step, for each pair:
/// - OnTriggerEnter2D in the step the contact begins,
/// - OnTriggerStay2D in every later step it lasts,
/// - OnTriggerExit2D in the first step it is over (apart, no longer a trigger, its body
///   not simulated), or at once when either collider leaves the world (disabled, its
///   object deactivated or destroyed).
/// Calls go to every live component of both colliders' objects (disabled ones too, as
/// game engines do), with the other collider as argument; within a step exits come first,
/// then enters, then stays. A side that never got its enter gets no stay or exit.
class PhysicsWorld2D final : public EngineSystem {
 public:
  explicit PhysicsWorld2D(Engine& engine);
  ~PhysicsWorld2D() override;
  PhysicsWorld2D(const PhysicsWorld2D&) = delete;
  PhysicsWorld2D& operator=(const PhysicsWorld2D&) = delete;

  /// The most recently made world still alive, or null.
  static PhysicsWorld2D* Current();
  /// The world of `engine`, or null.
  static PhysicsWorld2D* For(const Engine& engine);

  Engine& engine() const { return *engine_; }
  Vec2 gravity() const { return gravity_; }
  /// Units per second squared; default (0, -9.81).
  void SetGravity(Vec2 gravity);
  /// Solver iterations per step (defaults 8 and 3); values below 1 become 1.
  void SetSolverIterations(int velocity, int position);

  void FixedStep(double dt) override;
  /// Brings bodies and shapes up to date with their transforms and settings. Steps and
  /// queries do this themselves.
  void SyncTransforms();
  /// Pairs currently in trigger contact.
  std::size_t triggerContactCount() const;

  // ---- used by the physics components and queries
  void AddCollider(Collider2D& collider);
  /// Takes the collider out, ending its trigger contacts with exit calls.
  void RemoveCollider(Collider2D& collider);
  /// Takes the collider out without any calls (it is being freed).
  void ForgetCollider(Collider2D& collider);
  void AddBody(Rigidbody2D& body);
  void RemoveBody(Rigidbody2D& body);
  /// Spreads the body's mass over its fixtures (after a shape, type or mass change).
  void ApplyMass(Rigidbody2D& body);
  const std::vector<Collider2D*>& colliders() const { return colliders_; }
  b2World& native() { return *world_; }

 private:
  void SyncBody(Rigidbody2D& body);
  void SyncCollider(Collider2D& collider, bool reattach);
  Rigidbody2D* FindBody(const Collider2D& collider) const;
  void BuildFixtures(Collider2D& collider, b2Body* body);
  void BeginMoves(float dt);
  void FinishMoves();
  void WriteBack();
  void Detach(Collider2D& collider);
  void Unregister(Collider2D& collider);
  void DestroyFixtures(Collider2D& collider);
  void DestroyStaticBody(Collider2D& collider);

  Engine* engine_;
  std::unique_ptr<b2World> world_;
  std::unique_ptr<TriggerContacts> triggers_;
  std::vector<Collider2D*> colliders_;
  std::vector<Rigidbody2D*> bodies_;
  struct StepRecord {  // a body's state before the step
    Vec2 position;
    float angle;
    Vec2 velocity;
    float angularVelocity;
  };
  std::vector<StepRecord> records_;                 // parallel to bodies_ during a step
  std::vector<std::pair<int, std::size_t>> moved_;  // (depth, body index), for WriteBack
  Vec2 gravity_{0.0f, -9.81f};                      // as made in the constructor
  int velocityIterations_ = 8;
  int positionIterations_ = 3;
  std::uint64_t nextOrder_ = 0;
  bool attachDirty_ = false;
};

}  // namespace engine
