#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Renderer;
}

namespace ZOLT::MARBLE {

/// A bridge area: where a track passes under another. Whatever rolls through it gets the
/// sorting order `Style`; marbles and pushers last given order 1 are under the bridge and
/// cannot be hit (the controller keeps that record). Registers with the enabled chain
/// controller while enabled.
///
/// Scene fields: "Style" (the sorting order given). The area is the object's BoxCollider2D,
/// read once and removed.
class MMTopDownMarble final : public engine::Component {
 public:
  void Bind(engine::Fields& fields) override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

  /// Takes the place, the box size × local x and y scale and the smaller side; removes the
  /// collider. Runs once.
  void _GetAreaTopDown();
  /// A circle test: planar distance from the area's centre < the smaller side + `radius`,
  /// whatever the box's shape. Takes the area first when the component has not run yet.
  bool CheckSimpleCollision(engine::Vec3 postion, float radius);
  /// The renderer's sorting order becomes Style; nothing for null.
  void SetSortingOrder(engine::Renderer* sprite) const;

  std::int32_t Style = 0;
  engine::Vec3 _position{0.0f};
  engine::Vec2 _rectsSize{0.0f};
  float _minEdge = 0.0f;

 private:
  bool _hasArea = false;
};

}  // namespace ZOLT::MARBLE
