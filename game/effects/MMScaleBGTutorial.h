#pragma once

#include "engine/core/Component.h"

namespace ZOLT::MARBLE {

/// The tutorial scene's background: fills the camera view like MMScaleBackGround, when it
/// first runs and after every resize of the screen.
class MMScaleBGTutorial final : public engine::Component {
 public:
  void Start() override;
  void OnScreenResized() override { _refit = true; }
  void LateUpdate() override;

 private:
  bool _refit = false;
};

}  // namespace ZOLT::MARBLE
