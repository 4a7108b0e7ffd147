/*
 * Adds up the classic-level scores, stores the totals and runs the panel that submits them. Awake
 * computes the sums that OnEnable then stores and prints, so the labels depend on that order. The
 * panel has two looks, switched by _SubmitLook: the totals with Submit, and a message with OK.
 */
#include "game/menu/MMLearderboard.h"

#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/data/MMDataManager.h"
#include "game/menu/MMSound.h"
#include "game/menu/PanelWiring.h"
#include "game/services/MMFireBaseData.h"
#include "game/services/MMGameServicesSingleton.h"

namespace ZOLT::MARBLE {

using panel::BindButton;
using panel::SetShown;

namespace {
void SetLabel(engine::GameObject* obj, const std::string& text) {
  if (obj == nullptr) return;
  if (auto* label = obj->GetComponent<engine::ui::Text>()) label->SetText(text);
}
}  // namespace

void MMLearderboard::Bind(engine::Fields& f) {
  f("_Popup", _Popup);
  f("_btnSubmit", _btnSubmit);
  f("_btnOk", _btnOk);
  f("_anim", _anim);
  f("_txttotalScore", _txttotalScore);
  f("_txtMapLevel", _txtMapLevel);
  f("_txttalk", _txttalk);
  f("_btnShow", _btnShow);
  f("_btnClose", _btnClose);
}

void MMLearderboard::Awake() {
  BindButton(_btnShow, [this] { _BtnShowPanel(); });
  BindButton(_btnClose, [this] { _BtnOffPanel(); });
  BindButton(_btnSubmit, [this] { _BtnLearderboard(); });
  BindButton(_btnOk, [this] { _BtnOffTalkSomething(); });
  const MMDataManager& data = MMDataManager::Instance();
  _intMapLevel = data.HightMapClassic();
  // The highest level is a 0-based index, and a star means it counts too. With index 4 and a star
  // the count is 5 and levels 0 to 4 are summed; without a star it is 4, for levels 0 to 3.
  if (data.getSaveGameLevel(_intMapLevel).Star > 0) _intMapLevel += 1;
  _TotalScore();
}

// The scores are added onto the field, which starts at 0, so this is meant to run once per object;
// a second call would count every level again.
void MMLearderboard::_TotalScore() {
  if (_intMapLevel <= 0) return;
  const MMDataManager& data = MMDataManager::Instance();
  for (int level = 0; level < _intMapLevel; ++level) {
    _intTotalScore += data.getSaveGameLevel(level).Score;
  }
}

void MMLearderboard::OnEnable() {
  if (_enabledOnce) return;
  _enabledOnce = true;
  MMDataManager& data = MMDataManager::Instance();
  data.TotalScore(_intTotalScore);
  data.TotalMap(_intMapLevel);
  SetLabel(_txtMapLevel, " Total Level Classic: " + std::to_string(_intMapLevel));
  // The score is read back from the store, so the label shows the stored total, which can be
  // higher than the sum just computed.
  SetLabel(_txttotalScore, "Total Score: " + std::to_string(data.TotalScore()));
}

void MMLearderboard::_SubmitLook(bool submit) {
  SetShown(_btnOk, !submit);
  SetShown(_txttalk, !submit);
  SetShown(_btnSubmit, submit);
  SetShown(_txttotalScore, submit);
  SetShown(_txtMapLevel, submit);
}

void MMLearderboard::_BtnShowPanel() {
  MMSound::Play(MUSIC::BUTTON);
  // A hide still pending from a recent close would otherwise switch off the panel just reopened.
  _closing.Stop();
  _SubmitLook(true);
  if (_anim) _anim->SetBool("Ratting_End", false);
  SetShown(_Popup, true);
  MMFireBaseData::LogEventAtScene("SceneMenu", "BtnLBoard", "ClickBtn", 1);
}

void MMLearderboard::_BtnOffPanel() {
  MMSound::Play(MUSIC::BUTTON);
  if (_anim) _anim->SetBool("Ratting_End", true);
  // The popup stays active for kCloseDelay so the closing animation can be seen. Another press
  // starts the wait over instead of adding a second one.
  _closing.Restart(_HideLater());
  MMFireBaseData::LogEventAtPopup("SceneMenu", "PupLBoard", "BtnBk", "ClickBtn", 1);
}

engine::Sequence MMLearderboard::_HideLater() {
  // Real time keeps the delay the same whatever the time scale is.
  co_await engine::WaitRealtime(kCloseDelay);
  SetShown(_Popup, false);
}

void MMLearderboard::_BtnLearderboard() {
  MMSound::Play(MUSIC::BUTTON);
  // The answer comes at a later frame: the panel may be gone with its scene by then.
  MMGameServicesSingleton::Instance().BtnLoginLeaderBoard(
      [self = engine::WeakRef<MMLearderboard>(this)] {
        if (MMLearderboard* panel = self.get()) panel->_switchEventUILeaderboard();
      });
}

void MMLearderboard::_switchEventUILeaderboard() {
  _SubmitLook(false);
}

void MMLearderboard::_BtnOffTalkSomething() {
  MMSound::Play(MUSIC::BUTTON);
  _SubmitLook(true);
}

}  // namespace ZOLT::MARBLE
