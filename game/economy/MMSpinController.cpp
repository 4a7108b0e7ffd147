/*
 * Runs the spin panel from button press to prize. A press spends the free spin or a video spin, or
 * offers a video when there is neither. A spin draws a number, turns it into a stop value for the
 * shown wheel, starts that wheel's animation and waits kPrizeDelay seconds. The stop value and
 * wheel are kept in _pendingRotation and _pendingSpin, and whichever comes first, the end of the
 * wait or OnDisable, pays them out through _GivePrize. _isflagSpin blocks further presses in
 * between, and Update polls the player data so that labels and pictures follow it.
 */
#include "game/economy/MMSpinController.h"

#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/MMDataManager.h"
#include "game/economy/MMAdsManager.h"
#include "game/economy/MMLightSpin.h"
#include "game/economy/MMPopupReceiveGift.h"
#include "game/economy/MMRewards.h"
#include "game/economy/MMSpinAnimationRotation.h"
#include "game/economy/MMSpinTable.h"
#include "game/menu/MMSound.h"
#include "game/menu/MMUiBtnSpine.h"
#include "game/menu/PanelWiring.h"
#include "game/services/MMFireBaseData.h"

namespace ZOLT::MARBLE {

namespace {

using panel::BindButton;
using panel::SetShown;

void LogPopup(const char* events, const char* action) {
  MMFireBaseData::LogEventAtPopup("SceneMenu", "PopupSpin", events, action, 1);
}

// The flag is part of the player data: 1 means a free spin is ready, and _BtnSpin writes 0 when it
// is spent.
bool FreeSpin() {
  return MMDataManager::Instance().FlagCanSpin() == 1;
}

}  // namespace

void MMSpinController::Bind(engine::Fields& f) {
  f("_panelSpin", _panelSpin);
  f("_btnPlusHeart", _btnPlusHeart);
  f("_btnPlusGold", _btnPlusGold);
  f("_panelWatchAds", _panelWatchAds);
  f("_talkNotAds", _talkNotAds);
  f("_btnSpin", _btnSpin);
  f("_imaBtnPlusHeart", _imaBtnPlusHeart);
  f("_imaBtnPlusGold", _imaBtnPlusGold);
  f("_imaAds", _imaAds);
  f("_txtTalkNotAds", _txtTalkNotAds);
  f("_txtNumberItemBoom", _txtNumberItemBoom);
  f("_txtNumberItemDestroy", _txtNumberItemDestroy);
  f("_txtTimeSpin", _txtTimeSpin);
  f("_spin1", _spin1);
  f("_spin2", _spin2);
  f("_spin3", _spin3);
  f("_spin4", _spin4);
  f("_spin5", _spin5);
  f("_lightSpin", _lightSpin);
  f("_imaSpin", _imaSpin);
  f("_imaWatchAds", _imaWatchAds);
  f("_spinCollider", _spinCollider);
  f("_uiBtnSpine", _uiBtnSpine);
  f("_ImaHand", _ImaHand);
  f("_ImaReveiveGift", _ImaReveiveGift);
  f("_btnBack", _btnBack);
}

void MMSpinController::Awake() {
  BindButton(_btnSpin, [this] { _BtnSpinAndAds(); });
  BindButton(_btnBack, [this] { _BtnBack(); });
  _UpdateImaSpin();
  _SetCollider(false);
  _RandomSpin();
  _Dic = {{1, _spin1}, {2, _spin2}, {3, _spin3}, {4, _spin4}, {5, _spin5}};
}

void MMSpinController::Start() {
  if (FreeSpin()) {
    if (_txtTimeSpin) _txtTimeSpin->gameObject().SetActive(false);
    SetShown(_ImaHand, true);
  } else {
    _ShowTimeLabel();
    SetShown(_ImaHand, false);
  }
  MMFireBaseData::LogEventOpeningPopup("SceneMenu", "PopupSpin", "Opening", 1);
}

void MMSpinController::Update() {
  // Polled each frame because the spin flags and the availability of a video can change while the
  // panel is open.
  _UpdateImaSpin();
  MMDataManager& data = MMDataManager::Instance();
  if (_txtNumberItemBoom) _txtNumberItemBoom->SetText(std::to_string(data.TimesBoom()));
  if (_txtNumberItemDestroy) _txtNumberItemDestroy->SetText(std::to_string(data.TimesDestroy()));
  if (FreeSpin()) {
    if (_txtTimeSpin) _txtTimeSpin->gameObject().SetActive(false);
  } else {
    _ShowTimeLabel();
  }
}

void MMSpinController::OnDisable() {
  // The free spin is spent and stored the moment the wheel starts, so the prize must not
  // depend on the panel staying open for the rest of the wait.
  if (_pendingRotation != 0) _GivePrize(false);
  // A spin earned by a video belongs to this opening of the panel only.
  _isCanSpinWithADS = false;
}

void MMSpinController::_ShowTimeLabel() {
  if (!_txtTimeSpin) return;
  _txtTimeSpin->gameObject().SetActive(true);
  // The text is a copy of the countdown in _uiBtnSpine, so the label needs a call per frame to
  // keep up.
  if (_uiBtnSpine) _txtTimeSpin->SetText(_uiBtnSpine->_timeRun);
}

void MMSpinController::_SetCollider(bool on) {
  if (_spinCollider) _spinCollider->SetEnabled(on);
}

// A number outside 1..4 gives wheel 5, the same rule MMSpinTable follows, so the wheel shown and
// the prize table agree.
engine::GameObject* MMSpinController::_Wheel(int number) const {
  switch (number) {
    case 1:
      return _spin1;
    case 2:
      return _spin2;
    case 3:
      return _spin3;
    case 4:
      return _spin4;
    default:
      return _spin5;
  }
}

void MMSpinController::_ReturnSpin() {
  // OnDisable leaves the trigger area as it was, so after a close in mid-spin it is switched off
  // here on reopening.
  _SetCollider(false);
  if (FreeSpin()) {
    if (_txtTimeSpin) _txtTimeSpin->gameObject().SetActive(false);
  } else {
    _ShowTimeLabel();
  }
  _RandomSpin();
  if (_lightSpin) _lightSpin->_BeginLightShow();
  _isflagSpin = false;
  MMFireBaseData::LogEventOpeningPopup("SceneMenu", "PopupSpin", "Opening", 1);
}

void MMSpinController::_RandomSpin() {
  engine::Random& random = engine().random();
  // Range leaves out its upper bound, hence the + 1 to reach wheel 5. _numberSpin is 0 before the
  // first pick, so the first draw is accepted whatever it is; later the draw repeats until the
  // wheel changes.
  int next = random.Range(1, MMSpinTable::kWheelCount + 1);
  while (next == _numberSpin) next = random.Range(1, MMSpinTable::kWheelCount + 1);
  _numberSpin = next;
  for (int n = 1; n <= MMSpinTable::kWheelCount; ++n) {
    engine::GameObject* wheel = _Wheel(n);
    if (!wheel) continue;
    wheel->SetActive(n == _numberSpin);
    if (n != _numberSpin) continue;
    if (auto* rotation = wheel->GetComponent<MMSpinAnimationRotation>()) {
      rotation->_SpinAnimDefault();
    }
  }
  SetShown(_ImaReveiveGift, false);
  _isflagSpin = false;
}

void MMSpinController::_UpdateImaSpin() {
  auto* picture = _btnSpin ? _btnSpin->GetComponent<engine::ui::Image>() : nullptr;
  if (_isCanSpinWithADS || FreeSpin()) {
    if (_imaAds) _imaAds->gameObject().SetActive(false);
    if (picture && _imaSpin) picture->SetSprite(_imaSpin);
  } else {
    if (_imaAds) {
      _imaAds->gameObject().SetActive(true);
      // Half brightness marks that no video is ready, which matches _BtnWatchAds doing nothing in
      // that case.
      const float shade = MMAdsManager::IsRewardVideoAvailable() ? 1.0f : 0.5f;
      _imaAds->SetColor({shade, shade, shade, 1.0f});
    }
    if (picture && _imaWatchAds) picture->SetSprite(_imaWatchAds);
  }
  // The hand points out the stored free spin alone; a waiting video spin changes the button's
  // picture but does not bring up the hand.
  SetShown(_ImaHand, FreeSpin());
}

void MMSpinController::_BtnSpinAndAds() {
  MMSound::Play(MUSIC::BUTTON);
  LogPopup("BtnSpin", "ClickBtn");
  // Tested after the sound and the log call, so a press during a running spin is still heard and
  // logged but starts nothing.
  if (_isflagSpin) return;
  if (_isCanSpinWithADS || FreeSpin()) {
    _SetCollider(true);
    _BtnSpin();
    LogPopup("CanSpin", "Can");
  } else {
    _BtnWatchAds();
    LogPopup("CnotSpin", "Cannot");
  }
}

void MMSpinController::_BtnSpin() {
  MMDataManager& data = MMDataManager::Instance();
  // A video spin leaves the stored flag and start time untouched, so the wait for the next free
  // spin is not restarted.
  if (_isCanSpinWithADS && data.FlagCanSpin() == 0) {
    _isflagSpin = true;
    _isCanSpinWithADS = false;
    _SpinSpin();
    return;
  }
  // The free spin goes first; a video spin waiting beside it is forgotten.
  _isflagSpin = true;
  _isCanSpinWithADS = false;
  data.FlagCanSpin(0);
  // The start time is stored before the countdown is started, and the countdown is started before
  // _ShowTimeLabel copies its text.
  data.setTimeSpin(engine().localClock().NowTicks());
  if (_txtTimeSpin) _txtTimeSpin->gameObject().SetActive(true);
  if (_uiBtnSpine) _uiBtnSpine->_RunTimeSpin();
  _ShowTimeLabel();
  _SpinSpin();
}

void MMSpinController::_BtnWatchAds() {
  if (MMAdsManager::IsRewardVideoAvailable()) SetShown(_panelWatchAds, true);
}

void MMSpinController::_SpinSpin() {
  _SpinAt(engine().random().Range(0, MMSpinTable::kDrawCount));
}

void MMSpinController::_SpinAt(int a) {
  // Example: on wheel 3, a = 140 falls in draws 135..209, giving stop value 75; that raises
  // "Spin75_2" and later pays 2 lives.
  const int rotation = MMSpinTable::StopValue(_numberSpin, a);
  if (engine::GameObject* wheel = _Wheel(_numberSpin)) {
    if (auto* anim = wheel->GetComponent<MMSpinAnimationRotation>()) {
      anim->_SpinAnim(rotation, _numberSpin);
    }
  }
  // Recorded even when the wheel has no animation to play, so the prize does not hinge on the
  // visuals.
  _pendingRotation = rotation;
  _pendingSpin = _numberSpin;
  StartSequence(_waitAnimationSpin(rotation));
}

engine::Sequence MMSpinController::_waitAnimationSpin(int _rotation) {
  co_await engine::Wait(kPrizeDelay);
  _SetCollider(false);
  // With nothing pending _pendingRotation is 0, which is no wheel's stop value, so a wait that
  // resumes after OnDisable has paid the prize does not pay it again.
  if (_pendingRotation == _rotation) _GivePrize(true);
}

void MMSpinController::_GivePrize(bool showPopup) {
  const int rotation = _pendingRotation;
  const int spin = _pendingSpin;
  // Cleared before the popup and the grant, so that an OnDisable reached from those calls finds
  // nothing left to pay.
  _pendingRotation = 0;
  _pendingSpin = 0;
  MMPopupReceiveGift* popup =
      _ImaReveiveGift ? _ImaReveiveGift->GetComponent<MMPopupReceiveGift>() : nullptr;
  if (showPopup) SetShown(_ImaReveiveGift, true);
  // The popup takes over the stop value and wheel, even when it stays hidden because the panel is
  // closing. Without one, the prize is looked up and granted directly.
  if (popup) {
    popup->_ActivitivePanel(rotation, spin);
  } else {
    const MMSpinTable::Prize prize = MMSpinTable::PrizeOf(spin, rotation);
    MMRewards::Grant(MMRewards::Source::Spin, prize.kind, prize.amount);
  }
  _isflagSpin = false;
}

void MMSpinController::_BtnBack() {
  MMSound::Play(MUSIC::BUTTON);
  const engine::Color white{1.0f, 1.0f, 1.0f, 1.0f};
  if (_imaBtnPlusHeart) _imaBtnPlusHeart->SetColor(white);
  if (_imaBtnPlusGold) _imaBtnPlusGold->SetColor(white);
  SetShown(_btnPlusHeart, true);
  SetShown(_btnPlusGold, true);
  // Hiding the panel leads to OnDisable, so going back in mid-spin pays the prize at once, without
  // the popup.
  SetShown(_panelSpin, false);
  LogPopup("BtnBk", "ClickBtn");
}

}  // namespace ZOLT::MARBLE
