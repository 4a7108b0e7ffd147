#pragma once

#include "engine/core/Component.h"

namespace ZOLT::MARBLE {

/// Entry component of the resource scene, the splash between start-up and the menu. When it
/// starts it clears the result-screen flag (`ISENDMAP`), logs the opening of "SceneResource"
/// and opens the menu scene (or the scene DevStart names) with the slow loader, so the splash
/// stays up at least `kMinimumShowSeconds`.
class MMResourceScene final : public engine::Component {
 public:
  void Start() override;

  static constexpr double kMinimumShowSeconds = 2.0;
};

}  // namespace ZOLT::MARBLE
