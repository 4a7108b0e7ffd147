#pragma once

#include "engine/core/Component.h"

namespace ZOLT::MARBLE {

/// The material effects of one marble: shine, inner outline, fade and ghost.
///
/// Until the marble shader effects are built, every effect is accepted and shows nothing;
/// callers rely on nothing it returns.
class MMShaderMarble final : public engine::Component {
 public:
  /// A shine sweep over the marble; `time` is the effect's length argument.
  void Shine(float time);
  /// The inner outline of an aimed marble.
  void InnerOutline();
  /// The fade of an exploding Indigo or Violet marble.
  void Fade();
  /// The ghost look of an exploding Indigo or Violet marble.
  void Ghost();
};

}  // namespace ZOLT::MARBLE
