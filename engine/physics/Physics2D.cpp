/*
 * Answers ray, point and circle queries by handing Box2D a callback object and turning the
 * fixtures it reports into colliders. A query syncs the world, gives an empty result for unusable
 * input, lets Box2D find candidates and filters them by layer and trigger flag. Ray queries keep
 * the nearest hit, or one hit per collider; area queries run a shape test and sort the survivors
 * topmost first. The single-result overlap functions take the front of the full list, so both
 * forms agree on what is on top.
 */
#include "engine/physics/Physics2D.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/physics/Box2DConvert.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld2D.h"

namespace engine {

using box2d::ColliderOf;
using box2d::Finite;
using box2d::FromB2;
using box2d::ToB2;

namespace {

// Moved transforms and changed shapes reach Box2D only through a sync; a query that skipped it
// could see stale bodies.
PhysicsWorld2D* Ready() {
  PhysicsWorld2D* w = PhysicsWorld2D::Current();
  if (w) w->SyncTransforms();
  return w;
}

Collider2D* Accepted(b2Fixture* f, std::uint32_t mask, bool hitTriggers) {
  Collider2D* c = ColliderOf(f);
  if (!c || (f->IsSensor() && !hitTriggers) || !box2d::InMask(c->gameObject().layer(), mask)) {
    return nullptr;
  }
  return c;
}

struct Ray {
  b2Vec2 p1, p2;
  double dx = 0.0, dy = 0.0;  // unit direction
  float length = 0.0f;        // what is cast
  float requested = 0.0f;     // what was asked for (may be infinite)
};

// An endless (or very long) ray is cast only as far as the farthest collider, which keeps
// the numbers finite for Box2D.
bool MakeRay(PhysicsWorld2D& w, Vec2 origin, Vec2 direction, float distance, Ray& ray) {
  // The negated comparison also turns away a NaN distance.
  if (!Finite(origin) || !Finite(direction) || !(distance > 0.0f)) return false;
  const float len = glm::length(direction);
  if (!(len > 0.0f) || !std::isfinite(len)) return false;
  const Vec2 dir = direction / len;
  ray.dx = static_cast<double>(direction.x) / len;
  ray.dy = static_cast<double>(direction.y) / len;
  float reach = 0.0f;
  for (const b2Body* b = w.native().GetBodyList(); b; b = b->GetNext()) {
    // A disabled body has no broad-phase proxies, so its fixtures have no box to ask for.
    if (!b->IsEnabled()) continue;
    for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
      const b2AABB box = f->GetAABB(0);
      // The farthest corner bounds the distance to anything inside the box, so no hit can lie
      // beyond the reach.
      for (const b2Vec2 corner :
           {box.lowerBound, box.upperBound, b2Vec2(box.lowerBound.x, box.upperBound.y),
            b2Vec2(box.upperBound.x, box.lowerBound.y)}) {
        reach = std::max(reach, glm::length(FromB2(corner) - origin));
      }
    }
  }
  // With the farthest corner 5 units away, an infinite ray is cast 6 units and a ray of 3 stays 3.
  ray.length = std::min(distance, reach + 1.0f);
  ray.requested = distance;
  ray.p1 = ToB2(origin);
  ray.p2 = ToB2(origin + dir * ray.length);
  // A reach of 0 means there is nothing to hit. The length test catches a ray lost to float
  // rounding at a huge origin, since Box2D needs two distinct end points.
  return reach > 0.0f && std::isfinite(ray.length) && (ray.p2 - ray.p1).LengthSquared() > 0.0f;
}

// Box2D solves ray against circle in floats with a difference of squares, which loses
// millimetres when the ray starts far away; this solves it again near the circle.
void RefineCircleHit(b2Fixture* f, const Ray& ray, float& fraction, b2Vec2& point, b2Vec2& normal) {
  if (f->GetType() != b2Shape::e_circle) return;
  const auto* circle = static_cast<const b2CircleShape*>(f->GetShape());
  const b2Vec2 c = b2Mul(f->GetBody()->GetTransform(), circle->m_p);
  // Projects the centre onto the ray, then steps back by half the chord. From (0, 0) along +x with
  // a circle of radius 5 at (10, 3): along is 10, the offset 3, h2 is 25 - 9 = 16, so t is 6, the
  // point (6, 0) and the normal (-0.8, -0.6).
  const double mx = static_cast<double>(c.x) - ray.p1.x, my = static_cast<double>(c.y) - ray.p1.y;
  const double along = mx * ray.dx + my * ray.dy;
  const double px = mx - along * ray.dx, py = my - along * ray.dy;
  const double r = circle->m_radius;
  const double h2 = r * r - (px * px + py * py);
  // Returning here or below leaves Box2D's own values in place.
  if (h2 < 0.0 || r <= 0.0) return;
  const double t = along - std::sqrt(h2);
  if (t < 0.0 || t > ray.length) return;
  const double hx = ray.p1.x + t * ray.dx, hy = ray.p1.y + t * ray.dy;
  fraction = static_cast<float>(t / ray.length);
  point.Set(static_cast<float>(hx), static_cast<float>(hy));
  normal.Set(static_cast<float>((hx - c.x) / r), static_cast<float>((hy - c.y) / r));
}

RaycastHit2D MakeHit(Collider2D* c, const b2Vec2& point, const b2Vec2& normal, float fraction,
                     const Ray& ray) {
  RaycastHit2D hit;
  hit.collider = c;
  hit.point = FromB2(point);
  hit.normal = FromB2(normal);
  hit.distance = fraction * ray.length;
  // Box2D's fraction is of the cast length, this one of the requested distance: 0.5 of a 6 unit
  // cast is 3 units, or 0.25 of a requested 12. An infinite request gives 0.
  hit.fraction = std::isfinite(ray.requested) ? hit.distance / ray.requested : 0.0f;
  return hit;
}

// The return value steers Box2D: -1 ignores the fixture, 1 carries on with the whole ray, and a
// fraction shortens the ray to that hit. Fixtures arrive in no particular order of distance, so
// both modes compare fractions themselves.
class RayQuery final : public b2RayCastCallback {
 public:
  RayQuery(const Ray& ray, std::uint32_t mask, bool hitTriggers, bool all)
      : ray_(ray), mask_(mask), hitTriggers_(hitTriggers), all_(all) {}

  float ReportFixture(b2Fixture* f, const b2Vec2& boxPoint, const b2Vec2& boxNormal,
                      float boxFraction) override {
    Collider2D* c = Accepted(f, mask_, hitTriggers_);
    if (!c) return -1.0f;
    b2Vec2 point = boxPoint, normal = boxNormal;
    float fraction = boxFraction;
    RefineCircleHit(f, ray_, fraction, point, normal);
    if (all_) {
      // A concave collider is built from several fixtures and may be reported more than once; its
      // nearest hit is kept.
      auto [it, added] = nearest_.try_emplace(c, fraction);
      if (added || fraction < it->second) {
        it->second = fraction;
        hits_[c] = MakeHit(c, point, normal, fraction, ray_);
      }
      return 1.0f;
    }
    // A refined fraction can differ slightly from the one Box2D found, so later reports are still
    // compared.
    if (!closest_ || fraction < best_) {
      best_ = fraction;
      closest_ = MakeHit(c, point, normal, fraction, ray_);
    }
    return fraction;  // clip: only nearer hits are reported from here on
  }

  RaycastHit2D closest_;
  std::unordered_map<Collider2D*, RaycastHit2D> hits_;

 private:
  // Held by reference, so the ray must outlive the query.
  const Ray& ray_;
  std::uint32_t mask_;
  bool hitTriggers_;
  bool all_;
  float best_ = 2.0f;
  std::unordered_map<Collider2D*, float> nearest_;
};

// Box2D reports fixtures whose broad-phase boxes touch the query box, which is only a rough match;
// the test then decides on the real shape.
template <typename Test>
class AreaQuery final : public b2QueryCallback {
 public:
  AreaQuery(std::uint32_t mask, bool hitTriggers, Test test)
      : mask_(mask), hitTriggers_(hitTriggers), test_(test) {}

  bool ReportFixture(b2Fixture* f) override {
    Collider2D* c = Accepted(f, mask_, hitTriggers_);
    // A collider with several fixtures is listed once, as soon as one of them passes.
    if (c && std::find(found.begin(), found.end(), c) == found.end() && test_(*f)) {
      found.push_back(c);
    }
    return true;
  }

  std::vector<Collider2D*> found;

 private:
  std::uint32_t mask_;
  bool hitTriggers_;
  Test test_;
};

}  // namespace

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance,
                                std::uint32_t layerMask, bool hitTriggers) {
  PhysicsWorld2D* w = Ready();
  Ray ray;
  if (!w || !MakeRay(*w, origin, direction, distance, ray)) return {};
  RayQuery q(ray, layerMask, hitTriggers, false);
  w->native().RayCast(&q, ray.p1, ray.p2);
  return q.closest_;
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vec2 origin, Vec2 direction, float distance,
                                                std::uint32_t layerMask, bool hitTriggers) {
  PhysicsWorld2D* w = Ready();
  Ray ray;
  if (!w || !MakeRay(*w, origin, direction, distance, ray)) return {};
  RayQuery q(ray, layerMask, hitTriggers, true);
  w->native().RayCast(&q, ray.p1, ray.p2);
  std::vector<RaycastHit2D> out;
  out.reserve(q.hits_.size());
  for (const auto& [c, hit] : q.hits_) out.push_back(hit);
  // The map yields hits in no fixed order; the instance id settles equal distances so that the
  // result does not depend on it.
  std::sort(out.begin(), out.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) {
    return a.distance < b.distance ||
           (a.distance == b.distance && a.collider->instanceId() < b.collider->instanceId());
  });
  return out;
}

void Physics2D::SortTopmost(std::vector<Collider2D*>& colliders) {
  std::sort(colliders.begin(), colliders.end(), [](const Collider2D* a, const Collider2D* b) {
    // Colliders with (z, order) of (0, 3), (0, 7) and (-1, 1) end up as (-1, 1), (0, 7), (0, 3).
    const float za = a->transform().position().z, zb = b->transform().position().z;
    return za < zb || (za == zb && a->order_ > b->order_);
  });
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vec2 point, std::uint32_t layerMask,
                                                    bool hitTriggers) {
  PhysicsWorld2D* w = Ready();
  if (!w || !Finite(point)) return {};
  const b2Vec2 p = ToB2(point);
  auto test = [p](const b2Fixture& f) { return f.TestPoint(p); };
  AreaQuery<decltype(test)> q(layerMask, hitTriggers, test);
  b2AABB box;
  // The margin gives the search box some area; TestPoint still decides with the exact point.
  box.lowerBound = p - b2Vec2(b2_linearSlop, b2_linearSlop);
  box.upperBound = p + b2Vec2(b2_linearSlop, b2_linearSlop);
  w->native().QueryAABB(&q, box);
  SortTopmost(q.found);
  return q.found;
}

Collider2D* Physics2D::OverlapPoint(Vec2 point, std::uint32_t layerMask, bool hitTriggers) {
  const auto all = OverlapPointAll(point, layerMask, hitTriggers);
  return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vec2 center, float radius,
                                                     std::uint32_t layerMask, bool hitTriggers) {
  PhysicsWorld2D* w = Ready();
  if (!w || !Finite(center) || !(radius > 0.0f) || !std::isfinite(radius)) return {};
  b2CircleShape circle;
  circle.m_radius = radius;
  // The circle's own centre stays at its default of (0, 0); this transform places it in the world.
  const b2Transform at(ToB2(center), b2Rot(0.0f));
  auto test = [&](const b2Fixture& f) {
    return b2TestOverlap(&circle, 0, f.GetShape(), 0, at, f.GetBody()->GetTransform());
  };
  AreaQuery<decltype(test)> q(layerMask, hitTriggers, test);
  b2AABB box;
  box.lowerBound = at.p - b2Vec2(radius, radius);
  box.upperBound = at.p + b2Vec2(radius, radius);
  w->native().QueryAABB(&q, box);
  SortTopmost(q.found);
  return q.found;
}

Collider2D* Physics2D::OverlapCircle(Vec2 center, float radius, std::uint32_t layerMask,
                                     bool hitTriggers) {
  const auto all = OverlapCircleAll(center, radius, layerMask, hitTriggers);
  return all.empty() ? nullptr : all.front();
}

GameObject* Physics2D::PickWorldObject(Vec2 worldPoint, std::uint32_t layerMask) {
  Collider2D* c = OverlapPoint(worldPoint, layerMask, /*hitTriggers=*/true);
  return c ? &c->gameObject() : nullptr;
}

}  // namespace engine
