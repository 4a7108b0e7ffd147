#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

namespace engine {
class GameObject;
}

namespace ZOLT::MARBLE {

/// The running lamps around the lucky spin wheel: a lamp running round, one running back,
/// the even lamps, the odd lamps and all of them blinking, over and over while shown.
///
/// Scene fields: "_lightEven", "_lightOdd", "_lightAll" (lists of lamp objects).
class MMLightSpin final : public engine::Component {
 public:
  static constexpr double kPause = 1.0;
  static constexpr double kRunStep = 0.15;
  static constexpr double kBlinkStep = 0.25;
  static constexpr int kBlinks = 3;

  void Bind(engine::Fields& fields) override;
  void Start() override;

  /// Every lamp off and a new cycle started (one already going goes on).
  void _BeginLightShow();

  std::vector<engine::GameObject*> _lightEven;
  std::vector<engine::GameObject*> _lightOdd;
  std::vector<engine::GameObject*> _lightAll;

 private:
  engine::Sequence _LightShow();
  engine::Sequence _Blink(const std::vector<engine::GameObject*>& lamps);
};

}  // namespace ZOLT::MARBLE
