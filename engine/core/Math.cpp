/*
 * Converts between Euler angles and quaternions, and blends colours channel by channel.
 */
#include "engine/core/Math.h"

#include <cmath>

namespace engine {

Quat QuatFromEuler(Vec3 d) {
  const Quat qx = glm::angleAxis(d.x * kDeg2Rad, Vec3{1, 0, 0});
  const Quat qy = glm::angleAxis(d.y * kDeg2Rad, Vec3{0, 1, 0});
  const Quat qz = glm::angleAxis(d.z * kDeg2Rad, Vec3{0, 0, 1});
  return qy * qx * qz;
}

namespace {
float Wrap360(float deg) {
  // fmod keeps the sign, so -90 stays -90 here and becomes 270 below.
  float w = std::fmod(deg, 360.0f);
  if (w < 0) w += 360.0f;
  // Rounding noise just under a full turn reads as 0.
  if (w >= 359.9995f) w = 0.0f;
  return w;
}
}  // namespace

Vec3 EulerFromQuat(const Quat& q) {
  // Inverse of R = Ry * Rx * Rz.
  const Mat4 m = glm::mat4_cast(glm::normalize(q));
  const float sx = -m[2][1];
  Vec3 e;
  if (std::abs(sx) < 0.99999f) {
    e.x = std::asin(sx);
    e.y = std::atan2(m[2][0], m[2][2]);
    e.z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Looking straight up or down, y and z turn about the same axis, so y takes the whole turn:
    // (90, 30, 10) comes back as (90, 20, 0).
    e.x = sx > 0 ? kPi / 2 : -kPi / 2;
    e.y = std::atan2(-m[0][2], m[0][0]);
    e.z = 0.0f;
  }
  return {Wrap360(e.x * kRad2Deg), Wrap360(e.y * kRad2Deg), Wrap360(e.z * kRad2Deg)};
}

// t is not clamped, so values outside 0 to 1 extrapolate.
Color Lerp(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

}  // namespace engine
