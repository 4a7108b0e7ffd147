/*
 * Drives the menu's quit question: a panel that opens and closes with an animator flag, and a
 * button that ends the game. Close sets the flag and leaves the hiding to _HideLater, while Show
 * cancels that hide and clears the flag. The scene objects are optional, so each is tested before
 * use.
 */
#include "game/menu/MMPopup_Quit.h"

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/menu/MMSound.h"
#include "game/services/MMFireBaseData.h"

namespace ZOLT::MARBLE {

namespace {

void ButtonSound() {
  MMSound::Play(MUSIC::BUTTON);
}

}  // namespace

void MMPopup_Quit::Bind(engine::Fields& f) {
  f("_panelQuit", _panelQuit);
  f("_AnimQuit", _AnimQuit);
  f("_btnShow", _btnShow);
  f("_btnClose", _btnClose);
  f("_btnQuit", _btnQuit);
}

void MMPopup_Quit::Awake() {
  if (_btnShow) _btnShow->onClick().AddListener([this] { Show(); });
  if (_btnClose) _btnClose->onClick().AddListener([this] { Close(); });
  if (_btnQuit) _btnQuit->onClick().AddListener([this] { _Quit(); });
}

void MMPopup_Quit::OnEnable() {
  MMFireBaseData::LogEventAtScene("SceneMenu", "BtnQuit", "ClickBtn", 1);
  // The panel is hidden on the first enabling only, so enabling this object again does not shut a
  // panel that is open.
  if (_enabledOnce) return;
  _enabledOnce = true;
  if (_panelQuit) _panelQuit->SetActive(false);
  MMFireBaseData::LogEventOpeningPopup("SceneMenu", "PupQuit", "Opening", 1);
}

void MMPopup_Quit::Show() {
  ButtonSound();
  StopAllSequences();  // a closing still pending would hide the reopened panel
  if (_AnimQuit) _AnimQuit->SetBool("Panel_Quit", false);
  if (_panelQuit) _panelQuit->SetActive(true);
}

void MMPopup_Quit::Close() {
  MMFireBaseData::LogEventAtPopup("SceneMenu", "PupQuit", "BtnBk", "ClickBtn", 1);
  ButtonSound();
  if (_AnimQuit) _AnimQuit->SetBool("Panel_Quit", true);
  // The panel is not hidden here, since an inactive panel could not show the closing that the flag
  // has just started.
  StartSequence(_HideLater());
}

engine::Sequence MMPopup_Quit::_HideLater() {
  co_await engine::WaitRealtime(kCloseSeconds);
  if (_panelQuit) _panelQuit->SetActive(false);
}

void MMPopup_Quit::_Quit() {
  MMFireBaseData::LogEventAtPopup("SceneMenu", "PupQuit", "BtnQuit", "ClickBtn", 1);
  // Skips Close and its delay; the event is logged first, while the game is still running.
  engine().Quit();
}

}  // namespace ZOLT::MARBLE
