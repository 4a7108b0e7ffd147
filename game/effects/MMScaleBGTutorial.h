#pragma once

#include "engine/core/Component.h"

namespace ZOLT::MARBLE {

/// The tutorial scene's background: fills the camera view like MMScaleBackGround, when it
/// first runs.
class MMScaleBGTutorial final : public engine::Component {
 public:
  void Start() override;
};

}  // namespace ZOLT::MARBLE
