#pragma once

#include "engine/core/Component.h"

namespace engine {
class Animator;
}

namespace ZOLT::MARBLE {

/// One wheel of the lucky spin: sets the stop animation of a prize on the wheel's animator
/// (on the same object), or puts the wheel back at rest.
class MMSpinAnimationRotation final : public engine::Component {
 public:
  void Awake() override;

  /// Plays the stop of stop value `_numberRotation` on wheel `_numberSpin`.
  void _SpinAnim(int _numberRotation, int _numberSpin);
  /// Every stop parameter false and the idle state played.
  void _SpinAnimDefault();

  engine::Animator* _anim = nullptr;

 private:
  engine::Animator* _Anim();
};

}  // namespace ZOLT::MARBLE
