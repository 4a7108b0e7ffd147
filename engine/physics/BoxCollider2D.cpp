/*
 * Describes a rectangle to the collider base as a four-point polygon, centred on the offset.
 */
#include "engine/physics/BoxCollider2D.h"

#include <cmath>

#include "engine/core/Fields.h"

namespace engine {

void BoxCollider2D::SetSize(Vec2 size) {
  size_ = size;
  MarkShapeDirty();
}

void BoxCollider2D::Bind(Fields& f) {
  Collider2D::Bind(f);
  f("size", size_);
}

void BoxCollider2D::Geometry(ColliderGeometry& out) const {
  // A size of (-2, 4) gives half extents (1, 2), so the corners below stay counter-clockwise.
  const Vec2 h{std::abs(size_.x) * 0.5f, std::abs(size_.y) * 0.5f};
  const Vec2 c = offset();
  out.kind = ColliderGeometry::Kind::Polygon;
  out.points = {{c.x - h.x, c.y - h.y},
                {c.x + h.x, c.y - h.y},
                {c.x + h.x, c.y + h.y},
                {c.x - h.x, c.y + h.y}};
}

}  // namespace engine
