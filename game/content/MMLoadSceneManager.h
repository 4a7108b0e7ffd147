#pragma once

#include "engine/core/Component.h"

namespace ZOLT::MARBLE {

/// Companion of MMLoadScene in the loading scene: logs the opening of "SceneLoadGame" when
/// the scene starts. The choice of the next scene (the menu with no life left, else the
/// classic or the adventure game) is MMLoadScene's, made in the same start phase.
class MMLoadSceneManager final : public engine::Component {
 public:
  void Start() override;
};

}  // namespace ZOLT::MARBLE
