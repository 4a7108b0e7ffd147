#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/Math.h"

namespace engine {

/// A flat ribbon of triangles along a polyline in the x-y plane, for drawing a track's road.
/// Each kept point gives a left and a right vertex (left of the direction of travel), offset
/// by half the width along the 2D normal; joints are mitred, the miter held to at most
/// kMaxMiter half-widths so sharp turns do not spike. Points keep their own z.
class RoadMesh final {
 public:
  struct Vertex {
    Vec3 position{0.0f};
    /// u is 0 on the left edge and 1 on the right; v is the distance along the road divided
    /// by the tile length, so a texture repeats every tile length.
    Vec2 uv{0.0f};
  };

  static constexpr float kMaxMiter = 2.0f;

  RoadMesh() = default;

  /// Builds the road along `points` in order. Non-finite points and points closer than 1e-5
  /// in x-y to the previous kept one are skipped. Fewer than two kept points, or a width that
  /// is not positive and finite, give an empty mesh. A tile length that is not positive and
  /// finite counts as the width. When the first and last kept points coincide the road is a
  /// loop and its seam is mitred too.
  static RoadMesh Build(std::span<const Vec3> points, float width, float tileLength);

  /// Two vertices per kept point, in order: left then right.
  const std::vector<Vertex>& vertices() const { return vertices_; }
  /// Triangle list, two triangles per piece between kept points, counter-clockwise seen with
  /// x to the right and y up.
  const std::vector<std::uint32_t>& indices() const { return indices_; }
  bool empty() const { return indices_.empty(); }
  /// The box around the vertices, made with them (renderers cull by it every frame).
  const Bounds& bounds() const { return bounds_; }

 private:
  std::vector<Vertex> vertices_;
  std::vector<std::uint32_t> indices_;
  Bounds bounds_;
};

}  // namespace engine
