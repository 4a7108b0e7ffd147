/*
 * Opens and closes the menu's settings panel through an animator flag and a delayed hide. Close
 * sets the flag and starts _HideLater, and Show undoes both before it activates the panel.
 */
#include "game/menu/MMPopupSetting.h"

#include "engine/animation/Animator.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/services/MMFireBaseData.h"

namespace ZOLT::MARBLE {

void MMPopupSetting::Bind(engine::Fields& f) {
  f("_panelSetting", _panelSetting);
  f("_AnimSetting", _AnimSetting);
  f("_btnShow", _btnShow);
  f("_btnClose", _btnClose);
}

void MMPopupSetting::Awake() {
  MMPopup::Awake();
  // An animator set in the scene wins; the inherited one is only the fallback.
  if (!_AnimSetting) _AnimSetting = Anim;
  if (_btnShow) _btnShow->onClick().AddListener([this] { Show(); });
  if (_btnClose) _btnClose->onClick().AddListener([this] { Close(); });
}

void MMPopupSetting::OnEnable() {
  // Only the first enabling hides the panel; later ones leave it as it is.
  if (_enabledOnce) return;
  _enabledOnce = true;
  if (_panelSetting) _panelSetting->SetActive(false);
}

void MMPopupSetting::Show() {
  PlayButtonSound();
  // Without this, reopening within kCloseSeconds of Close would let the pending _HideLater hide
  // the panel again.
  StopAllSequences();
  if (_AnimSetting) _AnimSetting->SetBool("Setting_End", false);
  if (_panelSetting) _panelSetting->SetActive(true);
  MMFireBaseData::LogEventAtScene("SceneMenu", "BtnSetting", "ClickBtn", 1);
}

void MMPopupSetting::Close() {
  PlayButtonSound();
  if (_AnimSetting) _AnimSetting->SetBool("Setting_End", true);
  StartSequence(_HideLater());
}

engine::Sequence MMPopupSetting::_HideLater() {
  co_await engine::WaitRealtime(kCloseSeconds);
  if (_panelSetting) _panelSetting->SetActive(false);
}

}  // namespace ZOLT::MARBLE
