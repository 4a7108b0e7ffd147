#pragma once

#include "engine/physics/Rigidbody2D.h"

namespace ZOLT::MARBLE {

/// Lets a decoration piece fall (a dynamic body under gravity) or holds it still (kinematic),
/// starting or stopping from rest either way, so a piece put back on its tree or stem does
/// not carry the speed of its last fall.
inline void SetFalling(engine::Rigidbody2D& body, bool falling) {
  body.SetIsKinematic(!falling);
  body.SetSimulated(true);
  body.SetVelocity(engine::Vec2{0.0f});
  body.SetAngularVelocity(0.0f);
}

}  // namespace ZOLT::MARBLE
