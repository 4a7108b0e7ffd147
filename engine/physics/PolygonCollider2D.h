#pragma once

#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine {

/// A simple polygon (one outline, either winding, convex or not) in the object's space.
/// Concave or many-sided outlines are split into convex pieces; an outline without area
/// leaves the collider without a shape (with a warning).
class PolygonCollider2D final : public Collider2D {
 public:
  const std::vector<Vec2>& points() const { return points_; }
  void SetPoints(std::vector<Vec2> points);

  void Bind(Fields& fields) override;

 protected:
  void Geometry(ColliderGeometry& out) const override;

 private:
  std::vector<Vec2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

}  // namespace engine
