/*
 * Opens and closes the shop's help panel, with the _closing sequence delaying the hide so that the
 * closing animation can play first.
 */
#include "game/economy/MMShopHelp.h"

#include "engine/animation/Animator.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

namespace ZOLT::MARBLE {

void MMShopHelp::Bind(engine::Fields& f) {
  f("_anim", _anim);
  f("_popUpHelp", _popUpHelp);
  f("_btnHelp", _btnHelp);
  f("_btnClose", _btnClose);
}

void MMShopHelp::Awake() {
  if (_btnHelp) _btnHelp->onClick().AddListener([this] { _OnPopup(); });
  if (_btnClose) _btnClose->onClick().AddListener([this] { _BtnOffPanel(); });
}

void MMShopHelp::_OnPopup() {
  // Opening again before a close has hidden the root keeps it open.
  _closing.Stop();
  // The last close left this true, so it is reset before the root is shown.
  if (_anim) _anim->SetBool("AdsOff", false);
  if (_popUpHelp) _popUpHelp->SetActive(true);
}

void MMShopHelp::_BtnOffPanel() {
  if (_anim) _anim->SetBool("AdsOff", true);
  // Hiding the root right here would cut the animation off.
  _closing.Restart(_HideLater());
}

engine::Sequence MMShopHelp::_HideLater() {
  co_await engine::WaitRealtime(kCloseDelay);
  if (_popUpHelp) _popUpHelp->SetActive(false);
}

}  // namespace ZOLT::MARBLE
