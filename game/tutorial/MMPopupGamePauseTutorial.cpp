/*
 * Opens and closes a pause panel through two delayed sequences, one that stops the clock and one
 * that hides the panel. Show and Close each cancel both before starting their own, so the last
 * call wins: with Close 0.1 s after Show, the pending stop is dropped and time keeps running.
 */
#include "game/tutorial/MMPopupGamePauseTutorial.h"

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

namespace ZOLT::MARBLE {

namespace {
constexpr const char* kParaAnim = "Panel_Pause";
}

void MMPopupGamePauseTutorial::Bind(engine::Fields& f) {
  f("_PanelPause", _PanelPause);
  f("_animPause", _animPause);
  f("_btnShow", _btnShow);
  f("_btnClose", _btnClose);
}

void MMPopupGamePauseTutorial::Awake() {
  // Anim and _animPause end up naming the same animator: the scene field wins if set, otherwise
  // whatever Anim holds after the base Awake is taken.
  if (_animPause) Anim = _animPause;
  MMPopup::Awake();
  if (!_animPause) _animPause = Anim;
  if (_btnShow) _btnShow->onClick().AddListener([this] { Show(); });
  if (_btnClose) _btnClose->onClick().AddListener([this] { Close(); });
}

void MMPopupGamePauseTutorial::Start() {
  if (_animPause) _animPause->SetBool(kParaAnim, false);
}

void MMPopupGamePauseTutorial::_StopPending() {
  _stopTime.Stop();
  _hidePanel.Stop();
}

void MMPopupGamePauseTutorial::Show() {
  PlayButtonSound();
  // Drops a hide left over from Close, which would otherwise switch the reopened panel off.
  _StopPending();
  // Opened again before its closing finished: the closing look must not stay.
  if (_animPause) _animPause->SetBool(kParaAnim, false);
  if (_PanelPause) _PanelPause->SetActive(true);
  _stopTime.Restart(_StopTime());
}

void MMPopupGamePauseTutorial::Close() {
  PlayButtonSound();
  _StopPending();
  engine().clock().SetTimeScale(1.0f);
  if (_animPause) _animPause->SetBool(kParaAnim, true);
  _hidePanel.Restart(_HidePanel());
}

engine::Sequence MMPopupGamePauseTutorial::_StopTime() {
  co_await engine::Wait(kStopTimeDelay);
  engine().clock().SetTimeScale(0.0f);
}

engine::Sequence MMPopupGamePauseTutorial::_HidePanel() {
  co_await engine::Wait(kHideDelay);
  if (_PanelPause) _PanelPause->SetActive(false);
}

}  // namespace ZOLT::MARBLE
