#pragma once

#include "engine/physics/Collider2D.h"

namespace engine {

/// A circle; its radius scales with the larger of the object's |lossy scale| x and y.
class CircleCollider2D final : public Collider2D {
 public:
  float radius() const { return radius_; }
  /// A radius of 0 or less leaves the collider without a shape.
  void SetRadius(float radius);

  void Bind(Fields& fields) override;

 protected:
  void Geometry(ColliderGeometry& out) const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace engine
