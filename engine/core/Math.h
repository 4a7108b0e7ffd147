#pragma once

// Vector maths for the whole engine: glm types, plus a few helpers that the
// 2D game leans on (angles about the view axis, colours).
#ifndef GLM_FORCE_XYZW_ONLY
#define GLM_FORCE_XYZW_ONLY
#endif
#ifndef GLM_ENABLE_EXPERIMENTAL
#define GLM_ENABLE_EXPERIMENTAL
#endif
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

/// The axis the 2D camera looks along; a positive angle about it turns +x toward +y.
inline constexpr Vec3 kViewAxis{0.0f, 0.0f, 1.0f};

/// Rotation of `degrees` about the view axis.
inline Quat RotationZ(float degrees) {
  return glm::angleAxis(degrees * kDeg2Rad, kViewAxis);
}

/// Rotation from Euler angles in degrees, applied z, then x, then y (the usual game-engine order).
Quat QuatFromEuler(Vec3 degrees);
/// Euler angles in degrees, each in [0, 360), inverse of QuatFromEuler.
Vec3 EulerFromQuat(const Quat& q);

/// RGBA colour with float channels in [0, 1].
struct Color {
  float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  /// From 0-255 channels.
  static constexpr Color Bytes(std::uint8_t r, std::uint8_t g, std::uint8_t b,
                               std::uint8_t a = 255) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }
  friend bool operator==(const Color&, const Color&) = default;
};

Color Lerp(const Color& a, const Color& b, float t);

}  // namespace engine
