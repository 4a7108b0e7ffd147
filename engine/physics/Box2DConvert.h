#pragma once

// Conversions between engine and Box2D values; only the physics sources include Box2D.
#include <box2d/box2d.h>

#include <cmath>

#include "engine/core/Math.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine::box2d {

inline b2Vec2 ToB2(Vec2 v) {
  return {v.x, v.y};
}
inline Vec2 FromB2(const b2Vec2& v) {
  return {v.x, v.y};
}
inline bool Finite(Vec2 v) {
  return std::isfinite(v.x) && std::isfinite(v.y);
}

inline b2BodyType ToB2(RigidbodyType2D type) {
  switch (type) {
    case RigidbodyType2D::Kinematic:
      return b2_kinematicBody;
    case RigidbodyType2D::Static:
      return b2_staticBody;
    case RigidbodyType2D::Dynamic:
      break;
  }
  return b2_dynamicBody;
}

/// The collider a fixture was made for (every fixture the world makes carries one).
inline Collider2D* ColliderOf(b2Fixture* f) {
  return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}

/// Whether a layer number is in a mask of layer bits.
inline bool InMask(int layer, std::uint32_t mask) {
  return layer >= 0 && layer < 32 && (mask & (1u << layer)) != 0;
}

}  // namespace engine::box2d
