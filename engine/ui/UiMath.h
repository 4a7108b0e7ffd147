#pragma once

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Math.h"

namespace engine::ui {

/// Axis-aligned rectangle (canvas units or screen pixels, y up).
struct UiRect {
  Vec2 min{0.0f};
  Vec2 max{0.0f};

  static UiRect FromPositionSize(Vec2 position, Vec2 size) { return {position, position + size}; }
  Vec2 size() const { return max - min; }
  float width() const { return max.x - min.x; }
  float height() const { return max.y - min.y; }
  Vec2 center() const { return (min + max) * 0.5f; }
  bool empty() const { return !(max.x > min.x) || !(max.y > min.y); }
  /// Edges count as inside.
  bool Contains(Vec2 p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
  }
  UiRect Intersect(const UiRect& o) const {
    UiRect r{glm::max(min, o.min), glm::max(glm::min(max, o.max), glm::max(min, o.min))};
    return r;
  }
  /// Point at normalised coordinates (0,0 = min, 1,1 = max).
  Vec2 At(Vec2 t) const { return min + size() * t; }
  friend bool operator==(const UiRect&, const UiRect&) = default;
};

/// 2D affine map in homogeneous form (glm column-major 3x3).
using Affine2 = glm::mat3;

inline Vec2 Apply(const Affine2& m, Vec2 p) {
  const Vec3 r = m * Vec3{p, 1.0f};
  return {r.x, r.y};
}
inline Vec2 ApplyVector(const Affine2& m, Vec2 v) {
  const Vec3 r = m * Vec3{v, 0.0f};
  return {r.x, r.y};
}
inline Affine2 Translation(Vec2 t) {
  Affine2 m(1.0f);
  m[2] = Vec3{t, 1.0f};
  return m;
}
inline Affine2 Scaling(Vec2 s) {
  Affine2 m(1.0f);
  m[0][0] = s.x;
  m[1][1] = s.y;
  return m;
}
/// Turns +x toward +y by `degrees`.
inline Affine2 Rotation(float degrees) {
  const float c = std::cos(degrees * kDeg2Rad), s = std::sin(degrees * kDeg2Rad);
  Affine2 m(1.0f);
  m[0] = Vec3{c, s, 0.0f};
  m[1] = Vec3{-s, c, 0.0f};
  return m;
}
/// False when the map squashes everything to a line or a point (a zero scale).
inline bool Invertible(const Affine2& m) {
  return std::abs(m[0][0] * m[1][1] - m[1][0] * m[0][1]) > 1e-12f;
}

/// Corners of `r` under `m`: bottom-left, top-left, top-right, bottom-right.
inline std::array<Vec2, 4> Corners(const Affine2& m, const UiRect& r) {
  return {Apply(m, r.min), Apply(m, {r.min.x, r.max.y}), Apply(m, r.max),
          Apply(m, {r.max.x, r.min.y})};
}
/// Axis-aligned bounds of `r` under `m`.
inline UiRect Bounds(const Affine2& m, const UiRect& r) {
  const auto c = Corners(m, r);
  UiRect b{c[0], c[0]};
  for (const Vec2& p : c) {
    b.min = glm::min(b.min, p);
    b.max = glm::max(b.max, p);
  }
  return b;
}

}  // namespace engine::ui
