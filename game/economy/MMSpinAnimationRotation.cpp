/*
 * Drives one wheel's animator through bool parameters: a spin raises the one MMSpinTable names, a
 * reset lowers them all. Without an Animator, both do nothing.
 */
#include "game/economy/MMSpinAnimationRotation.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "game/economy/MMSpinTable.h"

namespace ZOLT::MARBLE {

void MMSpinAnimationRotation::Awake() {
  _anim = gameObject().GetComponent<engine::Animator>();
}

engine::Animator* MMSpinAnimationRotation::_Anim() {
  // The panel resets a wheel before the wheel has ever been shown (and woken).
  if (_anim == nullptr) _anim = gameObject().GetComponent<engine::Animator>();
  return _anim;
}

void MMSpinAnimationRotation::_SpinAnim(int _numberRotation, int _numberSpin) {
  if (engine::Animator* anim = _Anim()) {
    // Parameter takes the wheel first, the reverse of this method's own argument order.
    anim->SetBool(MMSpinTable::Parameter(_numberSpin, _numberRotation), true);
  }
}

void MMSpinAnimationRotation::_SpinAnimDefault() {
  engine::Animator* anim = _Anim();
  if (anim == nullptr) return;
  // Lowered before idle plays, since a stop parameter left true could take the animator out of
  // idle again.
  for (std::string_view parameter : MMSpinTable::kParameters) anim->SetBool(parameter, false);
  anim->Play(MMSpinTable::kIdleState);
}

}  // namespace ZOLT::MARBLE
