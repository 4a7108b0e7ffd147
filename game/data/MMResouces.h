#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "game/gameplay/UIColor.h"

namespace engine {
class Engine;
class Sprite;
}  // namespace engine

namespace ZOLT::MARBLE {

/// Holder of the marble sprites, indexed by colour number (UIColor), set with its scene.
/// One copy is kept across scene loads; a later copy removes itself.
class MMResouces final : public engine::Component {
 public:
  /// The kept copy; null when no scene has brought one.
  static MMResouces* Instance();

  void Bind(engine::Fields& fields) override;
  void Awake() override;
  void OnDestroy() override;

  /// The sprite of `color`; null when the list has no entry for it.
  std::shared_ptr<engine::Sprite> GetUIMarble(UIColor color) const;

  std::vector<std::shared_ptr<engine::Sprite>> UIMarbles;

 private:
  // Every marble that takes a colour asks for the kept copy: remembered from its Awake
  // instead of searching every object of the scene each time.
  static MMResouces* s_kept;
  static const engine::Engine* s_keptEngine;
};

}  // namespace ZOLT::MARBLE
