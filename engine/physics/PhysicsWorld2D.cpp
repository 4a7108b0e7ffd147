/*
 * Runs a Box2D world for one engine and carries poses both ways between the scene's transforms and
 * Box2D's bodies. A joining Rigidbody2D gets its body at once, while a collider is only recorded;
 * SyncTransforms later compares transform versions and dirty flags and builds or moves what
 * changed. A step also turns pending moves into velocities and undoes them afterwards, with the
 * saved records matched to bodies_ by index. Components hold raw pointers into the Box2D world, so
 * the code that frees a body or fixture clears those pointers too.
 */
#include "engine/physics/PhysicsWorld2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Box2DConvert.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ConvexDecomposition.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/TriggerContacts.h"

namespace engine {

using box2d::Finite;
using box2d::FromB2;
using box2d::ToB2;

namespace {

constexpr Vec2 kDefaultGravity{0.0f, -9.81f};
constexpr float kShapeEpsilon = 1e-5f;
constexpr float kMinArea = 1e-5f;
constexpr float kMinRadius = 1e-4f;

// Kept in order of construction, so the back is the newest; the constructor adds a world and the
// destructor takes it out.
std::vector<PhysicsWorld2D*>& Worlds() {
  static std::vector<PhysicsWorld2D*> worlds;
  return worlds;
}

struct Pose {
  Vec2 position{0.0f};
  float angle = 0.0f;  // radians
};

// The angle is where the object's right axis points in the xy plane: (0, 1) gives a quarter turn.
// An axis along z has no such direction and gives 0.
Pose PoseOf(const Transform& t) {
  const Vec3 p = t.position();
  const Vec3 r = t.right();
  return {{p.x, p.y}, (r.x == 0.0f && r.y == 0.0f) ? 0.0f : std::atan2(r.y, r.x)};
}

Pose PoseOf(const b2Body& body) {
  return {FromB2(body.GetPosition()), body.GetAngle()};
}

bool FinitePose(const Pose& p) {
  return Finite(p.position) && std::isfinite(p.angle);
}

int Depth(const Transform& t) {
  int d = 0;
  for (const Transform* p = t.parent(); p; p = p->parent()) ++d;
  return d;
}

// The tolerance grows with the values: about 2e-5 near 1 and 1e-3 near 100. A NaN is near nothing,
// so a shape holding one counts as changed.
bool Near(float a, float b) {
  return std::abs(a - b) <= kShapeEpsilon * (1.0f + std::max(std::abs(a), std::abs(b)));
}
bool Near(Vec2 a, Vec2 b) {
  return Near(a.x, b.x) && Near(a.y, b.y);
}

bool SameShape(const ColliderGeometry& a, const ColliderGeometry& b) {
  if (a.kind != b.kind) return false;
  if (a.kind == ColliderGeometry::Kind::Circle) {
    return Near(a.center, b.center) && Near(a.radius, b.radius);
  }
  if (a.points.size() != b.points.size()) return false;
  for (std::size_t i = 0; i < a.points.size(); ++i) {
    if (!Near(a.points[i], b.points[i])) return false;
  }
  return true;
}

// The outline in the space of a body posed at `body`: through the object's full matrix
// (scale, parents) to the world, then into the body's frame.
ColliderGeometry ToBodySpace(const ColliderGeometry& local, const Transform& t, const Pose& body) {
  const Mat4& m = t.localToWorldMatrix();
  const float c = std::cos(body.angle), s = std::sin(body.angle);
  auto map = [&](Vec2 p) {
    const Vec4 w = m * Vec4(p.x, p.y, 0.0f, 1.0f);
    const Vec2 d = Vec2(w.x, w.y) - body.position;
    // Turns by the negative body angle. For a body at (2, 0) turned 90 degrees, world point (2, 3)
    // gives d = (0, 3) and maps to (3, 0).
    return Vec2(c * d.x + s * d.y, -s * d.x + c * d.y);
  };
  ColliderGeometry out;
  out.kind = local.kind;
  if (local.kind == ColliderGeometry::Kind::Circle) {
    const Vec3 ls = t.lossyScale();
    out.center = map(local.center);
    // A circle stays a circle under uneven scale and takes the larger axis: radius 0.5 at scale
    // (2, -3) becomes 1.5.
    out.radius = local.radius * std::max(std::abs(ls.x), std::abs(ls.y));
  } else if (local.kind == ColliderGeometry::Kind::Polygon) {
    out.points.reserve(local.points.size());
    for (Vec2 p : local.points) out.points.push_back(map(p));
  }
  return out;
}

// BuildFixtures copies each piece into an array of b2_maxPolygonVertices, so the limit passed here
// must not exceed that size.
std::vector<std::vector<Vec2>> Pieces(const std::vector<Vec2>& outline) {
  return ConvexPieces(outline, b2_maxPolygonVertices, b2_linearSlop, kMinArea);
}

// Whether the outline itself (not the object's scale) leaves nothing to simulate.
bool Shapeless(const ColliderGeometry& local) {
  switch (local.kind) {
    case ColliderGeometry::Kind::Circle:
      return !(local.radius > 0.0f);
    case ColliderGeometry::Kind::Polygon:
      return Pieces(local.points).empty();
    case ColliderGeometry::Kind::None:
      break;
  }
  return true;
}

}  // namespace

PhysicsWorld2D::PhysicsWorld2D(Engine& engine)
    : engine_(&engine),
      world_(std::make_unique<b2World>(ToB2(kDefaultGravity))),
      triggers_(std::make_unique<TriggerContacts>()) {
  Worlds().push_back(this);
  // Components enabled before the world existed join now.
  for (Rigidbody2D* b : engine.FindObjectsOfType<Rigidbody2D>()) AddBody(*b);
  for (Collider2D* c : engine.FindObjectsOfType<Collider2D>()) AddCollider(*c);
}

PhysicsWorld2D::~PhysicsWorld2D() {
  engine_->RemoveSystem(this);
  triggers_->Clear();
  for (Collider2D* c : colliders_) {
    c->world_ = nullptr;
    c->attached_ = nullptr;
    c->body_ = nullptr;
    c->staticBody_ = nullptr;
    c->fixtures_.clear();
    c->built_ = {};
    c->synced_ = false;
  }
  for (Rigidbody2D* b : bodies_) {
    // Called while the Box2D body still exists; the pointer is cleared and the body freed only
    // afterwards.
    b->CaptureState();
    b->world_ = nullptr;
    b->body_ = nullptr;
    b->pendingPosition_.reset();
    b->pendingAngle_.reset();
  }
  world_.reset();  // frees every body and fixture
  auto& w = Worlds();
  w.erase(std::remove(w.begin(), w.end(), this), w.end());
}

PhysicsWorld2D* PhysicsWorld2D::Current() {
  return Worlds().empty() ? nullptr : Worlds().back();
}

PhysicsWorld2D* PhysicsWorld2D::For(const Engine& engine) {
  const auto& w = Worlds();
  for (auto it = w.rbegin(); it != w.rend(); ++it) {
    if ((*it)->engine_ == &engine) return *it;
  }
  return nullptr;
}

void PhysicsWorld2D::SetGravity(Vec2 gravity) {
  if (!Finite(gravity)) {
    log::Warn("[PhysicsWorld2D] - [SetGravity] - ignored a value that is not a number");
    return;
  }
  gravity_ = gravity;
  world_->SetGravity(ToB2(gravity));
  // Box2D does not apply gravity to a sleeping body, so it would otherwise hang where it is.
  for (Rigidbody2D* b : bodies_) b->body_->SetAwake(true);
}

void PhysicsWorld2D::SetSolverIterations(int velocity, int position) {
  velocityIterations_ = std::max(velocity, 1);
  positionIterations_ = std::max(position, 1);
}

std::size_t PhysicsWorld2D::triggerContactCount() const {
  return triggers_->size();
}

// ---- membership

void PhysicsWorld2D::AddCollider(Collider2D& c) {
  if (c.world_ == this) return;
  if (c.world_) c.world_->ForgetCollider(c);
  c.world_ = this;
  c.synced_ = false;
  c.shapeDirty_ = true;
  // A collider that leaves and joins again gets a higher number, and so moves ahead of others at
  // equal z in overlap queries.
  c.order_ = nextOrder_++;
  colliders_.push_back(&c);
}

void PhysicsWorld2D::RemoveCollider(Collider2D& c) {
  if (c.world_ != this) return;
  Unregister(c);
  triggers_->Remove(c, /*notify=*/true);  // last: the calls may change the world
}

void PhysicsWorld2D::ForgetCollider(Collider2D& c) {
  if (c.world_ != this) return;
  Unregister(c);
  triggers_->Remove(c, /*notify=*/false);
}

void PhysicsWorld2D::Unregister(Collider2D& c) {
  Detach(c);
  colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), &c), colliders_.end());
  c.world_ = nullptr;
}

void PhysicsWorld2D::AddBody(Rigidbody2D& b) {
  if (b.world_ == this) return;
  if (b.world_) b.world_->RemoveBody(b);
  b2BodyDef def;
  def.type = ToB2(b.type_);
  // A pose that is not finite leaves the body at Box2D's default, the origin with angle 0.
  if (const Pose p = PoseOf(b.transform()); FinitePose(p)) {
    def.position = ToB2(p.position);
    def.angle = p.angle;
  }
  def.linearVelocity = ToB2(b.velocity_);
  def.angularVelocity = b.angularVelocity_ * kDeg2Rad;
  def.linearDamping = b.drag_;
  def.angularDamping = b.angularDrag_;
  def.fixedRotation = b.freezeRotation_;
  def.gravityScale = b.gravityScale_;
  def.enabled = b.simulated_;
  def.userData.pointer = reinterpret_cast<std::uintptr_t>(&b);
  b.body_ = world_->CreateBody(&def);
  b.world_ = this;
  // The pose was read above, so SyncBody has nothing to do until the transform changes.
  b.synced_ = true;
  b.syncedVersion_ = b.transform().version();
  b.massDirty_ = true;
  b.pendingPosition_.reset();
  b.pendingAngle_.reset();
  bodies_.push_back(&b);
  attachDirty_ = true;  // colliders below it move onto it
}

void PhysicsWorld2D::RemoveBody(Rigidbody2D& b) {
  if (b.world_ != this) return;
  b.CaptureState();
  // The body takes its fixtures with it; its colliders go static (or to a body further up).
  for (Collider2D* c : colliders_) {
    if (c->body_ != b.body_) continue;
    // Only the pointers are dropped here, since DestroyBody below frees the fixtures. Clearing
    // built_ and synced_ makes the next sync build the collider anew.
    c->fixtures_.clear();
    c->body_ = nullptr;
    c->attached_ = nullptr;
    c->built_ = {};
    c->synced_ = false;
  }
  world_->DestroyBody(b.body_);
  b.body_ = nullptr;
  b.world_ = nullptr;
  b.pendingPosition_.reset();
  b.pendingAngle_.reset();
  bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), &b), bodies_.end());
  attachDirty_ = true;
}

void PhysicsWorld2D::ApplyMass(Rigidbody2D& b) {
  b.massDirty_ = false;
  if (!b.body_ || b.body_->GetType() != b2_dynamicBody) return;
  // One density over every fixture gives the mass; Box2D then finds centre and inertia.
  float area = 0.0f;
  for (b2Fixture* f = b.body_->GetFixtureList(); f; f = f->GetNext()) {
    b2MassData unit;
    f->GetShape()->ComputeMass(&unit, 1.0f);
    // At density 1 a fixture's mass equals its area. A body of mass 6 with areas 1 and 2 gets
    // density 2, so the parts weigh 2 and 4. Trigger fixtures count as well.
    area += unit.mass;
  }
  // Without any area the mass sits at the body's origin, and with no inertia torques do not turn
  // it.
  if (!(area > 0.0f)) {
    b2MassData point;
    point.mass = b.mass_;
    point.center.SetZero();
    point.I = 0.0f;
    b.body_->SetMassData(&point);
    return;
  }
  const float density = b.mass_ / area;
  for (b2Fixture* f = b.body_->GetFixtureList(); f; f = f->GetNext()) f->SetDensity(density);
  // SetDensity alone does not change the body's mass.
  b.body_->ResetMassData();
}

// ---- transforms into bodies and shapes

void PhysicsWorld2D::SyncTransforms() {
  // Bodies come first because a collider's shape is expressed relative to its body's pose; masses
  // come last because building or destroying fixtures marks them dirty.
  for (Rigidbody2D* b : bodies_) SyncBody(*b);
  const bool reattach = attachDirty_;
  attachDirty_ = false;
  for (Collider2D* c : colliders_) SyncCollider(*c, reattach);
  for (Rigidbody2D* b : bodies_) {
    if (b->massDirty_) ApplyMass(*b);
  }
}

void PhysicsWorld2D::SyncBody(Rigidbody2D& b) {
  const Transform& t = b.transform();
  if (b.synced_ && t.version() == b.syncedVersion_) return;
  b.synced_ = true;
  // Stored even if the pose is then refused, so the warning comes once per transform change and
  // not on every sync.
  b.syncedVersion_ = t.version();
  const Pose p = PoseOf(t);
  if (!FinitePose(p)) {
    log::Warn("[PhysicsWorld2D] - [Sync] - '{}' has a position that is not a number",
              b.gameObject().name());
    return;
  }
  b.body_->SetTransform(ToB2(p.position), p.angle);
  b.body_->SetAwake(true);
}

// The nearest Rigidbody2D wins, starting at the collider's own object. One that has not joined
// this world is passed over and the search goes on upward.
Rigidbody2D* PhysicsWorld2D::FindBody(const Collider2D& c) const {
  for (const Transform* t = &c.transform(); t; t = t->parent()) {
    Rigidbody2D* b = t->gameObject().GetComponent<Rigidbody2D>();
    if (b && b->world_ == this && b->body_) return b;
  }
  return nullptr;
}

// Decides which Box2D body carries the collider, expresses the outline in that body's frame, and
// rebuilds the fixtures only if the body or shape differs from what was last built. A collider
// under a Rigidbody2D uses that body; any other gets a static body of its own.
void PhysicsWorld2D::SyncCollider(Collider2D& c, bool reattach) {
  const Transform& t = c.transform();
  const bool moved = !c.synced_ || t.version() != c.syncedVersion_;
  if (!moved && !reattach && !c.shapeDirty_) return;
  c.synced_ = true;
  c.syncedVersion_ = t.version();
  c.shapeDirty_ = false;

  Rigidbody2D* rb = FindBody(c);
  Pose pose;
  b2Body* body = nullptr;
  if (rb) {
    pose = PoseOf(*rb->body_);
    body = rb->body_;
  } else {
    pose = PoseOf(t);
    if (!FinitePose(pose)) {
      log::Warn("[PhysicsWorld2D] - [Sync] - '{}' has a position that is not a number",
                c.gameObject().name());
      return;
    }
    if (!c.staticBody_) {
      b2BodyDef def;
      def.type = b2_staticBody;
      def.position = ToB2(pose.position);
      def.angle = pose.angle;
      c.staticBody_ = world_->CreateBody(&def);
    } else if (moved) {
      c.staticBody_->SetTransform(ToB2(pose.position), pose.angle);
    }
    body = c.staticBody_;
  }

  ColliderGeometry local;
  c.Geometry(local);
  ColliderGeometry shape = ToBodySpace(local, t, pose);
  // When a body moves, its colliders' transforms change too, yet in body space the shape stays the
  // same up to rounding. Stopping here keeps the fixtures and their Box2D contacts alive; a
  // changed trigger flag needs only SetSensor.
  if (body == c.body_ && rb == c.attached_ && SameShape(shape, c.built_)) {
    if (c.builtSensor_ != c.isTrigger_) {
      for (b2Fixture* f : c.fixtures_) f->SetSensor(c.isTrigger_);
      c.builtSensor_ = c.isTrigger_;
    }
    return;
  }
  // Must run before attached_ and body_ are replaced: it needs the old body to free the fixtures
  // from and the old Rigidbody2D to mark for a new mass.
  DestroyFixtures(c);
  if (rb) DestroyStaticBody(c);
  c.attached_ = rb;
  c.body_ = body;
  c.built_ = std::move(shape);
  BuildFixtures(c, body);
  // Warned once per collider, and only if the outline itself is empty; one flattened by its
  // object's scale is left out without a message.
  if (c.fixtures_.empty() && !c.warnedShape_ && Shapeless(local)) {
    c.warnedShape_ = true;
    log::Warn(
        "[PhysicsWorld2D] - [Shape] - the collider on '{}' has no area; it takes no part "
        "in physics",
        c.gameObject().name());
  }
}

void PhysicsWorld2D::BuildFixtures(Collider2D& c, b2Body* body) {
  b2FixtureDef def;
  // Stands until ApplyMass spreads the real mass over a dynamic body.
  def.density = 1.0f;
  def.friction = 0.4f;
  def.restitution = 0.0f;
  def.isSensor = c.isTrigger_;
  def.userData.pointer = reinterpret_cast<std::uintptr_t>(&c);
  c.builtSensor_ = c.isTrigger_;
  const ColliderGeometry& g = c.built_;
  if (g.kind == ColliderGeometry::Kind::Circle) {
    // The negated comparison also rejects a NaN radius.
    if (!(g.radius >= kMinRadius) || !std::isfinite(g.radius) || !Finite(g.center)) return;
    b2CircleShape s;
    s.m_p = ToB2(g.center);
    s.m_radius = g.radius;
    def.shape = &s;
    // CreateFixture copies the shape, so a local one is enough.
    c.fixtures_.push_back(body->CreateFixture(&def));
  } else if (g.kind == ColliderGeometry::Kind::Polygon) {
    b2Vec2 v[b2_maxPolygonVertices];
    for (const auto& piece : Pieces(g.points)) {
      for (std::size_t i = 0; i < piece.size(); ++i) v[i] = ToB2(piece[i]);
      b2PolygonShape s;
      s.Set(v, static_cast<int32>(piece.size()));
      def.shape = &s;
      c.fixtures_.push_back(body->CreateFixture(&def));
    }
  }
  if (c.attached_) c.attached_->massDirty_ = true;
}

void PhysicsWorld2D::DestroyFixtures(Collider2D& c) {
  if (c.body_) {
    for (b2Fixture* f : c.fixtures_) c.body_->DestroyFixture(f);
  }
  c.fixtures_.clear();
  if (c.attached_) c.attached_->massDirty_ = true;
}

void PhysicsWorld2D::DestroyStaticBody(Collider2D& c) {
  if (!c.staticBody_) return;
  // The collider may sit on a Rigidbody2D's body instead, in which case its fixtures and body_ are
  // not touched.
  if (c.body_ == c.staticBody_) {
    c.fixtures_.clear();  // they go with the body
    c.body_ = nullptr;
  }
  world_->DestroyBody(c.staticBody_);
  c.staticBody_ = nullptr;
}

// DestroyFixtures has to come first, while body_ still says where the fixtures live. built_ and
// synced_ are reset so that a later sync cannot take the collider for unchanged.
void PhysicsWorld2D::Detach(Collider2D& c) {
  DestroyFixtures(c);
  DestroyStaticBody(c);
  c.body_ = nullptr;
  c.attached_ = nullptr;
  c.built_ = {};
  c.synced_ = false;
}

// ---- the step

void PhysicsWorld2D::FixedStep(double dt) {
  // Zero, negative and NaN steps end here; BeginMoves divides by dt.
  if (!(dt > 0.0)) return;
  SyncTransforms();
  BeginMoves(static_cast<float>(dt));
  world_->Step(static_cast<float>(dt), velocityIterations_, positionIterations_);
  FinishMoves();
  WriteBack();
  // Comes last so that trigger calls find the new poses written and can add or remove bodies
  // without upsetting the match between records_ and bodies_.
  triggers_->Update(*world_, colliders_);
}

// Turns a pending target into the velocity that covers the distance in this one step: from x = 1
// to 1.5 with dt 0.02 that is 25 units per second. Box2D thus sees motion instead of a jump. The
// velocity from before is kept in records_ for FinishMoves.
void PhysicsWorld2D::BeginMoves(float dt) {
  records_.resize(bodies_.size());
  for (std::size_t i = 0; i < bodies_.size(); ++i) {
    Rigidbody2D& b = *bodies_[i];
    b2Body* body = b.body_;
    if ((b.pendingPosition_ || b.pendingAngle_) && body->GetType() == b2_staticBody) {
      // A static body does not move by velocity: it goes there now.
      body->SetTransform(b.pendingPosition_ ? ToB2(*b.pendingPosition_) : body->GetPosition(),
                         b.pendingAngle_ ? *b.pendingAngle_ : body->GetAngle());
      b.pendingPosition_.reset();
      b.pendingAngle_.reset();
    }
    records_[i] = {FromB2(body->GetPosition()), body->GetAngle(), FromB2(body->GetLinearVelocity()),
                   body->GetAngularVelocity()};
    if (b.pendingPosition_) {
      body->SetLinearVelocity(ToB2((*b.pendingPosition_ - records_[i].position) / dt));
    }
    if (b.pendingAngle_) body->SetAngularVelocity((*b.pendingAngle_ - records_[i].angle) / dt);
    if (b.pendingPosition_ || b.pendingAngle_) body->SetAwake(true);
  }
}

// A dynamic body stays where the solver left it, which may be short of the target if something was
// in the way. Only the velocities that BeginMoves overwrote are put back, so the move leaves no
// speed behind.
void PhysicsWorld2D::FinishMoves() {
  for (std::size_t i = 0; i < bodies_.size(); ++i) {
    Rigidbody2D& b = *bodies_[i];
    if (!b.pendingPosition_ && !b.pendingAngle_) continue;
    b2Body* body = b.body_;
    if (body->GetType() == b2_kinematicBody) {
      // Land exactly, without the solver's rounding.
      body->SetTransform(b.pendingPosition_ ? ToB2(*b.pendingPosition_) : body->GetPosition(),
                         b.pendingAngle_ ? *b.pendingAngle_ : body->GetAngle());
    }
    if (b.pendingPosition_) body->SetLinearVelocity(ToB2(records_[i].velocity));
    if (b.pendingAngle_) body->SetAngularVelocity(records_[i].angularVelocity);
    b.pendingPosition_.reset();
    b.pendingAngle_.reset();
  }
}

void PhysicsWorld2D::WriteBack() {
  moved_.clear();
  for (std::size_t i = 0; i < bodies_.size(); ++i) {
    const b2Body& body = *bodies_[i]->body_;
    const Pose p = PoseOf(body);
    // Compared exactly, so a resting body does not have its transform written and marked as
    // changed.
    if (p.position == records_[i].position && p.angle == records_[i].angle) continue;
    moved_.emplace_back(Depth(bodies_[i]->transform()), i);
  }
  // Parents first (writing a parent moves its children's transforms), else in body order.
  std::sort(moved_.begin(), moved_.end());
  for (const auto& [depth, i] : moved_) {
    Rigidbody2D& b = *bodies_[i];
    const Pose p = PoseOf(*b.body_);
    Transform& t = b.transform();
    t.SetPosition({p.position.x, p.position.y, t.position().z});
    // Only the turn made in this step is applied, about the world's z axis, so a tilt out of the
    // plane is kept. Going from 0.1 to 0.3 radians turns the object about 11.5 degrees.
    if (const float turn = p.angle - records_[i].angle; turn != 0.0f) {
      t.SetRotation(RotationZ(turn * kRad2Deg) * t.rotation());
    }
    // Marks the write as known; otherwise the next SyncBody would take it for an outside change,
    // set the body's pose again and wake it.
    b.syncedVersion_ = t.version();
  }
}

}  // namespace engine
