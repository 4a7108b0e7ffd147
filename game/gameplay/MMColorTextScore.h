#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/data/MARMarbleColor.h"

namespace ZOLT::MARBLE {

/// Tints a world text label (the object's TextMesh) by the colour of the marbles it scores.
class MMColorTextScore final : public engine::Component {
 public:
  /// Sets the TextMesh colour to ColorOf(iColor); logs and does nothing without a TextMesh.
  void SetColor(MARMarbleColor iColor);

  /// Label colour of a marble colour; white for Boom, Destroy, UniColor, Unknown and any
  /// out-of-range value.
  static engine::Color ColorOf(MARMarbleColor iColor);
};

}  // namespace ZOLT::MARBLE
