#pragma once

#include "engine/core/Component.h"

namespace engine {
class SpriteRenderer;
}

namespace ZOLT::MARBLE {

/// The gift badge on a marble: drawn just above the marble's sprite and kept upright while
/// the marble rolls.
///
/// Scene fields: "_SprMarble" (the marble's sprite renderer; the parent's when not set).
class MMImaGiftMarble final : public engine::Component {
 public:
  void Bind(engine::Fields& fields) override;
  void Awake() override;
  /// After the tweens of the frame, so the marble's own turn of this frame is undone.
  void LateUpdate() override;

  engine::SpriteRenderer* _SprMarble = nullptr;
  engine::SpriteRenderer* _sprImaGift = nullptr;
  bool IsCheck = false;
};

}  // namespace ZOLT::MARBLE
