/*
 * Shows one question panel for two actions by switching which confirm button is visible, and
 * closes it again when the player carries on. The panel is shown last, after the buttons have been
 * set.
 */
#include "game/effects/MMPopupUnfinishedGame.h"

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/menu/MMSound.h"

namespace ZOLT::MARBLE {

namespace {
void ButtonSound() {
  MMSound::Play(MUSIC::BUTTON);
}
void SetActive(engine::GameObject* obj, bool on) {
  if (obj) obj->SetActive(on);
}
}  // namespace

void MMPopupUnfinishedGame::Bind(engine::Fields& f) {
  f("_panelUnfinishGame", _panelUnfinishGame);
  f("_panelPause", _panelPause);
  f("_btnBackMenu", _btnBackMenu);
  f("_btnRestart", _btnRestart);
  f("_btnPlayContinues", _btnPlayContinues);
}

void MMPopupUnfinishedGame::Awake() {
  // Only the play-on button is wired here; the two confirm buttons are held as plain objects to
  // show and hide.
  if (_btnPlayContinues) _btnPlayContinues->onClick().AddListener([this] { _BtnPlayContinues(); });
}

void MMPopupUnfinishedGame::_BtnBackMenu() {
  ButtonSound();
  // Only the chosen action's confirm button shows.
  SetActive(_btnRestart, false);
  SetActive(_btnBackMenu, true);
  SetActive(_panelUnfinishGame, true);
}

void MMPopupUnfinishedGame::_BtnRestart() {
  ButtonSound();
  SetActive(_btnBackMenu, false);
  SetActive(_btnRestart, true);
  SetActive(_panelUnfinishGame, true);
}

void MMPopupUnfinishedGame::_BtnPlayContinues() {
  ButtonSound();
  SetActive(_panelPause, false);
  // Either confirm button may be showing, so both are switched off.
  SetActive(_btnBackMenu, false);
  SetActive(_btnRestart, false);
  SetActive(_panelUnfinishGame, false);
  // Sets normal speed outright, whatever the scale was before.
  engine().clock().SetTimeScale(1.0f);
}

}  // namespace ZOLT::MARBLE
