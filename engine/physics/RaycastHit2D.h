#pragma once

#include "engine/core/Math.h"

namespace engine {

class Collider2D;

/// What a ray met first: null `collider` (false) when it met nothing.
struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Vec2 point{0.0f};       // where the ray enters the shape (world)
  Vec2 normal{0.0f};      // the surface normal there, unit length
  float distance = 0.0f;  // from the ray's origin
  float fraction = 0.0f;  // distance / the ray's length (0 for an endless ray)

  explicit operator bool() const { return collider != nullptr; }
};

}  // namespace engine
