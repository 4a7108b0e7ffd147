#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/data/MARMarbleColor.h"

namespace ZOLT::MARBLE {

/// The marble explosion effect: five particle systems on the object's children (in child
/// order) whose start colour follows the exploding marble's colour.
class MMExplosive final : public engine::Component {
 public:
  static constexpr int kSystemCount = 5;
  /// Alpha of the second system (the faint glow); the others use 1.
  static constexpr float kGlowAlpha = 0.1333333f;

  /// Tints the start colour of the first kSystemCount children's particle systems with
  /// ColorOf(iColor); children without one are skipped.
  void SetColor(MARMarbleColor iColor);

  /// Effect tint of a marble colour (alpha 1); white for any colour outside Red .. Violet.
  static engine::Color ColorOf(MARMarbleColor iColor);
};

}  // namespace ZOLT::MARBLE
