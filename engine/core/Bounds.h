#pragma once

#include <span>

#include "engine/core/Math.h"

namespace engine {

/// Axis-aligned box given by its two opposite corners; min <= max on every axis for any box
/// built through the helpers below. The default box is the single point at the origin.
struct Bounds {
  Vec3 min{0.0f};
  Vec3 max{0.0f};

  Vec3 center() const { return (min + max) * 0.5f; }
  Vec3 size() const { return max - min; }
  /// Half the size: the distance from the center to the faces.
  Vec3 extents() const { return size() * 0.5f; }

  /// Grows the box just enough to hold `p`.
  void Encapsulate(Vec3 p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
  }

  /// The smallest box holding every point; the default box when there are none.
  static Bounds FromPoints(std::span<const Vec3> points) {
    if (points.empty()) return {};
    Bounds b{points.front(), points.front()};
    for (const Vec3& p : points) b.Encapsulate(p);
    return b;
  }

  friend bool operator==(const Bounds&, const Bounds&) = default;
};

/// The axis-aligned box around the eight corners of `b` moved by `m`, e.g. a local box taken to
/// world space. Exact for moves, scales and quarter turns; larger than the content's own box for
/// other rotations.
inline Bounds TransformBounds(const Bounds& b, const Mat4& m) {
  Bounds out;
  // A flat box (every sprite and text) has four corners: the other four are the same points.
  const int corners = b.min.z == b.max.z ? 4 : 8;
  for (int i = 0; i < corners; ++i) {
    const Vec3 corner{(i & 1) ? b.max.x : b.min.x, (i & 2) ? b.max.y : b.min.y,
                      (i & 4) ? b.max.z : b.min.z};
    const Vec3 moved{m * Vec4{corner, 1.0f}};
    if (i == 0) {
      out = {moved, moved};
    } else {
      out.Encapsulate(moved);
    }
  }
  return out;
}

}  // namespace engine
