#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "game/gameplay/UIColor.h"

namespace engine {
class Sprite;
}

namespace ZOLT::MARBLE {

/// Holder of the marble sprites, indexed by colour number (UIColor), set with its scene.
/// One copy is kept across scene loads; a later copy removes itself.
class MMResouces final : public engine::Component {
 public:
  /// The kept copy, found by type; null when no scene has brought one.
  static MMResouces* Instance();

  void Bind(engine::Fields& fields) override;
  void Awake() override;

  /// The sprite of `color`; null when the list has no entry for it.
  std::shared_ptr<engine::Sprite> GetUIMarble(UIColor color) const;

  std::vector<std::shared_ptr<engine::Sprite>> UIMarbles;
};

}  // namespace ZOLT::MARBLE
