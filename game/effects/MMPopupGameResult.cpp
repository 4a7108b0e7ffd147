/*
 * Runs the win popup as two sequences that Show() starts together: one reveals the stars, the
 * other counts down the gift offer. The longer Show() first stores the star count and level, which
 * the star sequence and the gift step read later. The offer ends in one of two ways. If the
 * countdown runs out, the gift panel closes and the result buttons appear. If a box is taken, the
 * countdown stops and _ActionGetGift hands the stored level and box to the gift popup.
 */
#include "game/effects/MMPopupGameResult.h"

#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/MMLevelManager.h"
#include "game/economy/MMPopupClamGift.h"
#include "game/menu/MMSound.h"
#include "game/services/MMFireBaseData.h"

namespace ZOLT::MARBLE {

namespace {
void SetActive(engine::GameObject* obj, bool on) {
  if (obj) obj->SetActive(on);
}
}  // namespace

void MMPopupGameResult::Bind(engine::Fields& f) {
  f("_textIfGoldAquaZero", _textIfGoldAquaZero);
  f("LblScore", LblScore);
  f("_PanelGift", _PanelGift);
  f("_panelBtn", _panelBtn);
  f("_btnNextLevel", _btnNextLevel);
  f("_star1", _star1);
  f("_star2", _star2);
  f("_star3", _star3);
  f("_gift1", _gift1);
  f("_gift2", _gift2);
  f("_gift3", _gift3);
  f("_clamGift", _clamGift);
  f("_txtTime", _txtTime);
  f("_btnGift1", _btnGift1);
  f("_btnGift2", _btnGift2);
  f("_btnGift3", _btnGift3);
}

void MMPopupGameResult::Awake() {
  if (_btnGift1) _btnGift1->onClick().AddListener([this] { _PanelGiftForPlayerBtn1(); });
  if (_btnGift2) _btnGift2->onClick().AddListener([this] { _PanelGiftForPlayerBtn2(); });
  if (_btnGift3) _btnGift3->onClick().AddListener([this] { _PanelGiftForPlayerBtn3(); });
}

int MMPopupGameResult::_MainLevelsCount() {
  const MMLevelManager* levels = MMLevelManager::Instance();
  return levels ? levels->MainLevelsCount() : 0;
}

void MMPopupGameResult::Show(int score, int star, int levelCurent) {
  _star = star;
  _levelCurrent = levelCurent;
  _map = levelCurent + 1;
  _ControllBtnNext(levelCurent);
  if (LblScore) LblScore->SetText("Score: " + std::to_string(score));
  // Hidden before the countdown starts, because the end of _TxtTimeRun is what turns the buttons
  // on.
  SetActive(_panelBtn, false);
  MMFireBaseData::LogEventAtPopup("SceneGPlay", "PupResl", "ShowWin", "ShowPup", 1);
  Show();
}

void MMPopupGameResult::Show() {
  MMFireBaseData::LogEventAtPopup("SceneGPlay", "PupResl", "ShowResu", "ShowPup", 1);
  _StartCountdown();
  // _ShowStars only switches stars on, so stars left from an earlier showing must be cleared
  // first.
  for (engine::GameObject* s : {_star1, _star2, _star3}) SetActive(s, false);
  _stars.Restart(_ShowStars());
}

void MMPopupGameResult::_StartCountdown() {
  _countdown.Restart(_TxtTimeRun());
}

void MMPopupGameResult::_ControllBtnNext(int levelCurrent) {
  // The level is 0-based: with 40 main levels, index 39 gives 39 + 1 == 40 and hides the button. A
  // count of 0 matches no level from 0 up, so the button is left as it is.
  if (levelCurrent + 1 == _MainLevelsCount()) SetActive(_btnNextLevel, false);
}

engine::Sequence MMPopupGameResult::_ShowStars() {
  co_await engine::Wait(kStarDelay);
  SetActive(_star1, true);
  // With _star at 2, the first star appears at 0.3 s, the second at 0.6 s, and the next check ends
  // the sequence.
  if (_star == 1) co_return;
  co_await engine::Wait(kStarDelay);
  SetActive(_star2, true);
  if (_star == 2) co_return;
  co_await engine::Wait(kStarDelay);
  SetActive(_star3, true);
}

engine::Sequence MMPopupGameResult::_TxtTimeRun() {
  // The label runs from 10 down to 1, one second each; 0 is not displayed, since the panel closes
  // at that moment.
  for (int left = kGiftSeconds; left > 0; --left) {
    if (_txtTime) _txtTime->SetText(std::to_string(left));
    co_await engine::Wait(1.0);
  }
  if (_txtTime) _txtTime->gameObject().SetActive(false);
  SetActive(_PanelGift, false);
  SetActive(_panelBtn, true);
}

void MMPopupGameResult::_PanelGiftForPlayer(int n) {
  MMSound::Play(MUSIC::BUTTON);
  // The click sound plays even for a refused press, but the event below is logged only for the
  // choice that counts.
  if (!_flagCanGetGift || n < 1 || n > 3) return;
  MMFireBaseData::LogEventAtPopup("SceneGPlay", "PupResl", "BtnGf" + std::to_string(n), "ClickBtn",
                                  1);
  _isbtn = n;
  _flagCanGetGift = false;
  if (_txtTime) _txtTime->gameObject().SetActive(false);
  // Left running, the countdown would reach its end and show the result buttons while the gift is
  // still being handed over.
  _countdown.Stop();
  engine::Animator* box = n == 1 ? _gift1 : n == 2 ? _gift2 : _gift3;
  if (box) box->SetBool("Receive", true);
  StartSequence(_ActionGetGift());
}

void MMPopupGameResult::_OpenClamGift() {
  if (!_clamGift) return;
  _clamGift->gameObject().SetActive(true);
  _clamGift->_MoveData(_levelCurrent, _isbtn);
}

engine::Sequence MMPopupGameResult::_ActionGetGift() {
  co_await engine::Wait(kGiftDelay);
  _OpenClamGift();
  SetActive(_PanelGift, false);
  if (_textIfGoldAquaZero) {
    _textIfGoldAquaZero->SetText(_levelCurrent + 1 == _MainLevelsCount() ? "Next level coming soon!"
                                                                         : "Let's try next level!");
  }
}

}  // namespace ZOLT::MARBLE
