#pragma once

#include "engine/core/Component.h"

namespace ZOLT::MARBLE {

/// Lifts a bar at the bottom of a screen by `_lift` canvas units while the ad network's
/// banner is on screen, so the banner strip does not cover the bar's buttons.
///
/// Scene field: "_lift".
class MMBannerSpace final : public engine::Component {
 public:
  void Bind(engine::Fields& fields) override;
  void LateUpdate() override;

  float _lift = 100.0f;

 private:
  bool _lifted = false;
};

}  // namespace ZOLT::MARBLE
