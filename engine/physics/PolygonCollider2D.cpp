/*
 * Stores a polygon's outline and, when asked for its geometry, gives a copy shifted by the
 * collider's offset, so the stored points stay unshifted.
 */
#include "engine/physics/PolygonCollider2D.h"

#include "engine/core/Fields.h"

namespace engine {

void PolygonCollider2D::SetPoints(std::vector<Vec2> points) {
  points_ = std::move(points);
  MarkShapeDirty();
}

void PolygonCollider2D::Bind(Fields& f) {
  Collider2D::Bind(f);
  f("points", points_);
}

void PolygonCollider2D::Geometry(ColliderGeometry& out) const {
  out.kind = ColliderGeometry::Kind::Polygon;
  out.points = points_;
  for (Vec2& p : out.points) p += offset();
}

}  // namespace engine
