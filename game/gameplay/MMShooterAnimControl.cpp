/*
 * Maps parameterless operations to named skeleton animations through _Play. Awake settles which
 * skeleton is used, so Start and the operations work on the same one; a call to _Play replaces
 * both the animation and its speed.
 */
#include "game/gameplay/MMShooterAnimControl.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/SkeletonAnimation.h"

namespace ZOLT::MARBLE {

void MMShooterAnimControl::Bind(engine::Fields& f) {
  f("skeletonAnimation", skeletonAnimation);
}

void MMShooterAnimControl::Awake() {
  if (skeletonAnimation == nullptr) skeletonAnimation = GetComponent<engine::SkeletonAnimation>();
}

void MMShooterAnimControl::Start() {
  if (skeletonAnimation == nullptr) return;
  // The idle pose keeps playing until an operation switches it.
  skeletonAnimation->SetAnimation("none", true);
}

void MMShooterAnimControl::_Play(std::string_view name, bool loop, float timeScale) {
  // One flag serves all the operations, so the log names just the first animation asked for.
  if (skeletonAnimation == nullptr) {
    if (!_warned) {
      engine::log::Warn("[MMShooterAnimControl] - [{}] - no skeletonAnimation on {}", name,
                        gameObject().name());
      _warned = true;
    }
    return;
  }
  // Set on each play, or the factor 3 of _AnimThayDiThayVe would carry over to the next animation.
  skeletonAnimation->SetTimeScale(timeScale);
  skeletonAnimation->SetAnimation(name, loop);
}

void MMShooterAnimControl::_AnimNone() {
  _Play("none", false, 1.0f);
}
void MMShooterAnimControl::_AnimNgap() {
  _Play("Ngap", true, 1.0f);
}
void MMShooterAnimControl::_AnimNhai() {
  _Play("Nhai", true, 1.0f);
}
void MMShooterAnimControl::_AnimThoiKeo() {
  _Play("Thoi_keo", true, 1.0f);
}
void MMShooterAnimControl::_AnimChopCaiGiDoAn() {
  _Play("chop cai gi do an", true, 1.0f);
}
void MMShooterAnimControl::_AnimThayDiThayVe() {
  _Play("thay_di_thay_ve", false, 3.0f);
}

}  // namespace ZOLT::MARBLE
