#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace ZOLT::MARBLE {

/// Lifts a bar at the bottom of a screen by `_lift` canvas units while the ad network's
/// banner is on screen, so the banner strip does not cover the bar's buttons.
///
/// Scene field: "_lift".
class MMBannerSpace final : public engine::Component {
 public:
  void Bind(engine::Fields& fields) override;
  void Awake() override;
  void LateUpdate() override;

  float _lift = 100.0f;

 private:
  engine::Vec2 _home{0.0f};
  bool _lifted = false;
};

}  // namespace ZOLT::MARBLE
