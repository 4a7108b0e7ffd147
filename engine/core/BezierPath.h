#pragma once

#include <vector>

#include "engine/core/BezierCurve.h"
#include "engine/core/Bounds.h"
#include "engine/core/Component.h"
#include "engine/core/RoadMesh.h"

namespace engine {

/// A curve placed in the scene: a track. Content lists its anchor points (local to the
/// object) and, optionally, the handles of each anchor; without handles the curve passes
/// smoothly through the points. The path samples the curve into vertex points in order from
/// the start to the end, and builds a road mesh along it.
class BezierPath final : public Component {
 public:
  void Bind(Fields& fields) override;

  /// Replaces the control points (local); handles are made smooth unless given.
  void SetPoints(std::vector<Vec3> points, std::vector<Vec3> handlesIn = {},
                 std::vector<Vec3> handlesOut = {});

  const BezierCurve& curve() const;
  /// Vertex points in world space, start first, about `spacing` apart.
  const std::vector<Vec3>& VertexPoints() const;
  /// Vertex points in the object's own space.
  const std::vector<Vec3>& LocalVertexPoints() const;
  /// World-space box around the curve.
  Bounds WorldBounds() const;
  /// The road along the curve, in the object's own space (renderers apply the transform).
  const RoadMesh& Road() const;
  float spacing() const { return spacing_; }
  float roadWidth() const { return roadWidth_; }

 private:
  void Rebuild() const;

  std::vector<Vec3> points_;
  std::vector<Vec3> handlesIn_;
  std::vector<Vec3> handlesOut_;
  float tension_ = 0.0f;
  bool closed_ = false;
  float spacing_ = 0.1f;
  float roadWidth_ = 1.0f;
  float roadTileLength_ = 1.0f;

  mutable bool dirty_ = true;
  mutable std::uint32_t worldVersion_ = ~0u;
  mutable BezierCurve curve_;
  mutable std::vector<Vec3> local_;
  mutable std::vector<Vec3> world_;
  mutable RoadMesh road_;
};

}  // namespace engine
