#pragma once

#include "engine/physics/Collider2D.h"

namespace engine {

/// An axis-aligned rectangle in the object's space (so it turns and scales with the object).
class BoxCollider2D final : public Collider2D {
 public:
  /// Full width and height in local units; the signs are ignored.
  Vec2 size() const { return size_; }
  void SetSize(Vec2 size);

  void Bind(Fields& fields) override;

 protected:
  void Geometry(ColliderGeometry& out) const override;

 private:
  Vec2 size_{1.0f, 1.0f};
};

}  // namespace engine
