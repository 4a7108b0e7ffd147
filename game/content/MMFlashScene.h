#pragma once

#include "engine/core/Component.h"

namespace ZOLT::MARBLE {

/// Entry component of the start-up scene. When it starts it makes the services bridge and the
/// application hooks (MMFireBaseData, MMGameTime) for the run, logs the opening of
/// "SceneFlash", then, in this order: counts the launch for the rating prompt (unless the
/// player has rated) and starts its clock when none runs; resets the wins of this run; adds
/// the lives earned while the game was closed; schedules the daily reminder; stamps the
/// last-open time; prepares the tween storage; switches multi-touch off; initialises the ads
/// facade. The content manager of the same scene then loads the bundles and moves on.
class MMFlashScene final : public engine::Component {
 public:
  void Start() override;

  /// Tween capacity set aside at start-up, so the first games do not grow the storage.
  static constexpr int kTweenCapacity = 500;
};

}  // namespace ZOLT::MARBLE
