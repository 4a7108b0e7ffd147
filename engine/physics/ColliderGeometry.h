#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace engine {

/// A collider's outline: a circle, or a simple polygon (any winding, convex or not).
/// Colliders describe it in their object's local space, before the object's scale; the
/// physics world maps it into the space of the body that carries it.
struct ColliderGeometry {
  enum class Kind { None, Circle, Polygon };
  Kind kind = Kind::None;
  Vec2 center{0.0f};  // circle
  float radius = 0.0f;
  std::vector<Vec2> points;  // polygon outline
};

}  // namespace engine
