/*
 * Keeps a body's settings in fields and, while the component is in a physics world, passes them on
 * to a Box2D body. Setters check a value, store it, then forward it if a body exists, so values
 * set earlier are not lost. Velocities are read from the live body, and CaptureState copies them
 * back to the fields. OnEnable asks the world to add the body; OnDisable and the destructor have
 * it removed. Angles are degrees in the public methods and radians in Box2D.
 */
#include "engine/physics/Rigidbody2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Box2DConvert.h"
#include "engine/physics/PhysicsWorld2D.h"

namespace engine {

using box2d::Finite;
using box2d::FromB2;
using box2d::ToB2;

namespace {

constexpr float kMinMass = 1e-4f;

// True tells the caller to return before storing anything, so the earlier value stays in force.
bool Rejects(Vec2 v, const char* what) {
  if (Finite(v)) return false;
  log::Warn("[Rigidbody2D] - [{}] - ignored a value that is not a number", what);
  return true;
}

bool Rejects(float v, const char* what) {
  return Rejects(Vec2{v, 0.0f}, what);
}

// An enum can hold any number cast to it; 3 or -1 becomes Dynamic here.
RigidbodyType2D ValidType(RigidbodyType2D t) {
  const int v = static_cast<int>(t);
  if (v >= 0 && v <= 2) return t;
  log::Warn("[Rigidbody2D] - [bodyType] - unknown body type {}; using Dynamic", v);
  return RigidbodyType2D::Dynamic;
}

// Reads the angle, in radians, from where the object's right axis points in the x-y plane: (0, 1)
// gives pi/2. An axis with no x or y part has no such angle, so 0 is used.
float AngleOf(const Transform& t) {
  const Vec3 r = t.right();
  return (r.x == 0.0f && r.y == 0.0f) ? 0.0f : std::atan2(r.y, r.x);
}

}  // namespace

Rigidbody2D::~Rigidbody2D() {
  if (world_) world_->RemoveBody(*this);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  type_ = ValidType(type);
  if (!body_) return;
  body_->SetType(ToB2(type_));
  // Box2D recomputes the mass from the fixtures when the type changes, so the mass is applied
  // again afterwards.
  world_->ApplyMass(*this);
}

void Rigidbody2D::SetIsKinematic(bool kinematic) {
  // Passing false makes a Static body Dynamic as well.
  SetBodyType(kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
}

void Rigidbody2D::SetSimulated(bool simulated) {
  simulated_ = simulated;
  if (body_) body_->SetEnabled(simulated);
}

Vec2 Rigidbody2D::velocity() const {
  return body_ ? FromB2(body_->GetLinearVelocity()) : velocity_;
}

void Rigidbody2D::SetVelocity(Vec2 velocity) {
  if (Rejects(velocity, "velocity")) return;
  velocity_ = velocity;
  if (body_) body_->SetLinearVelocity(ToB2(velocity));
}

float Rigidbody2D::angularVelocity() const {
  return body_ ? body_->GetAngularVelocity() * kRad2Deg : angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  if (Rejects(degreesPerSecond, "angularVelocity")) return;
  angularVelocity_ = degreesPerSecond;
  if (body_) body_->SetAngularVelocity(degreesPerSecond * kDeg2Rad);
}

void Rigidbody2D::SetGravityScale(float scale) {
  if (Rejects(scale, "gravityScale")) return;
  gravityScale_ = scale;
  if (!body_) return;
  body_->SetGravityScale(scale);
  // A sleeping body would not react to the new gravity until something else woke it.
  body_->SetAwake(true);
}

void Rigidbody2D::SetMass(float mass) {
  // A mass that is not finite becomes 1 instead of being ignored as in the other setters; zero or
  // less becomes kMinMass.
  mass_ = std::isfinite(mass) ? std::max(mass, kMinMass) : 1.0f;
  if (body_) world_->ApplyMass(*this);
}

void Rigidbody2D::SetDrag(float drag) {
  if (Rejects(drag, "drag")) return;
  drag_ = std::max(drag, 0.0f);
  if (body_) body_->SetLinearDamping(drag_);
}

void Rigidbody2D::SetAngularDrag(float drag) {
  if (Rejects(drag, "angularDrag")) return;
  angularDrag_ = std::max(drag, 0.0f);
  if (body_) body_->SetAngularDamping(angularDrag_);
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
  freezeRotation_ = freeze;
  if (!body_) return;
  body_->SetFixedRotation(freeze);
  // Changing fixed rotation also makes Box2D recompute the mass, hence the second pass.
  world_->ApplyMass(*this);
}

Vec2 Rigidbody2D::position() const {
  return body_ ? FromB2(body_->GetPosition()) : Vec2(transform().position());
}

float Rigidbody2D::rotation() const {
  return (body_ ? body_->GetAngle() : AngleOf(transform())) * kRad2Deg;
}

void Rigidbody2D::MovePosition(Vec2 position) {
  if (Rejects(position, "MovePosition")) return;
  if (body_ && simulated_) {
    pendingPosition_ = position;
    return;
  }
  const float z = transform().position().z;
  transform().SetPosition({position.x, position.y, z});
}

void Rigidbody2D::MoveRotation(float degrees) {
  if (Rejects(degrees, "MoveRotation")) return;
  if (body_ && simulated_) {
    pendingAngle_ = degrees * kDeg2Rad;
    return;
  }
  // Turns by the difference only, so a tilt about other axes is kept: at 30 degrees, a target of
  // 90 adds a turn of 60.
  const float turn = degrees - AngleOf(transform()) * kRad2Deg;
  transform().SetRotation(RotationZ(turn) * transform().rotation());
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
  if (!body_ || Rejects(force, "AddForce")) return;
  // An impulse changes the velocity at once, while a force acts over the next step. The true
  // argument wakes a sleeping body.
  if (mode == ForceMode2D::Impulse) {
    body_->ApplyLinearImpulseToCenter(ToB2(force), true);
  } else {
    body_->ApplyForceToCenter(ToB2(force), true);
  }
}

void Rigidbody2D::CaptureState() {
  if (!body_) return;
  velocity_ = FromB2(body_->GetLinearVelocity());
  angularVelocity_ = body_->GetAngularVelocity() * kRad2Deg;
}

void Rigidbody2D::Bind(Fields& f) {
  f("bodyType", type_);
  f("simulated", simulated_);
  f("gravityScale", gravityScale_);
  f("mass", mass_);
  f("drag", drag_);
  f("angularDrag", angularDrag_);
  f("freezeRotation", freezeRotation_);
  // Loading writes the fields directly, past the setters, so their limits are applied here.
  if (f.loading()) {
    type_ = ValidType(type_);
    mass_ = std::isfinite(mass_) ? std::max(mass_, kMinMass) : 1.0f;
    drag_ = std::max(drag_, 0.0f);
    angularDrag_ = std::max(angularDrag_, 0.0f);
  }
}

void Rigidbody2D::OnEnable() {
  if (PhysicsWorld2D* w = PhysicsWorld2D::For(engine())) w->AddBody(*this);
}

void Rigidbody2D::OnDisable() {
  if (world_) world_->RemoveBody(*this);
}

}  // namespace engine
