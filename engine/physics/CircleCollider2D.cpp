/*
 * Describes a circle to the collider base, in local units.
 */
#include "engine/physics/CircleCollider2D.h"

#include "engine/core/Fields.h"

namespace engine {

void CircleCollider2D::SetRadius(float radius) {
  radius_ = radius;
  MarkShapeDirty();
}

void CircleCollider2D::Bind(Fields& f) {
  // When loading, the base marks the shape dirty, which covers the radius too.
  Collider2D::Bind(f);
  f("radius", radius_);
}

void CircleCollider2D::Geometry(ColliderGeometry& out) const {
  out.kind = ColliderGeometry::Kind::Circle;
  out.center = offset();
  out.radius = radius_;
}

}  // namespace engine
