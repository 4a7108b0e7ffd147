#pragma once

#include "engine/core/Component.h"

namespace ZOLT::MARBLE {

/// The tutorial scene's entry: when it first runs, the banner shows, the result-screen flag
/// (ISENDMAP) is cleared and the opening of "SceneTutorial" is logged.
class MMTutorialSceneManager final : public engine::Component {
 public:
  void Start() override;
};

}  // namespace ZOLT::MARBLE
