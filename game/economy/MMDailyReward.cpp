/*
 * Runs the menu's daily gift popup, from choosing its look to paying out and closing. Showing the
 * popup makes OnEnable compare the stored weekday of the last claim with today's and pick the gift
 * or the countdown; Update then refreshes the countdown while the gift is taken. Both closing
 * buttons end in _Close, which starts the animation and hides the popup after a delay. The stored
 * weekday is the one state that decides whether a claim pays.
 */
#include "game/economy/MMDailyReward.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <utility>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/LocalClock.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/MMDataManager.h"
#include "game/economy/MMRewards.h"
#include "game/menu/MMSound.h"
#include "game/menu/PanelWiring.h"
#include "game/services/MMFireBaseData.h"

namespace ZOLT::MARBLE {

namespace {

using panel::BindButton;
using panel::SetShown;

void ButtonSound() {
  MMSound::Play(MUSIC::BUTTON);
}

}  // namespace

void MMDailyReward::Bind(engine::Fields& f) {
  f("_popupDailyReward", _popupDailyReward);
  f("_time", _time);
  f("_imaBoxGift", _imaBoxGift);
  f("_imaGiftReWard", _imaGiftReWard);
  f("_btnBack", _btnBack);
  f("_anim", _anim);
  f("_btnClaim", _btnClaim);
}

void MMDailyReward::Awake() {
  if (_time) _txtTime = _time->GetComponent<engine::ui::Text>();
  BindButton(_btnClaim, [this] { _BtnOffPopupAndReward(); });
  BindButton(_btnBack, [this] { _BtnOffPopup(); });
}

void MMDailyReward::OnEnable() {
  if (!_enabledOnce) {
    _enabledOnce = true;
    MMFireBaseData::LogEventOpeningPopup("SceneMenu", "PupDailyReward", "Opening", 1);
  }
  if (IsRewardAvailable()) {
    GotReward();
  } else {
    NoReward();
  }
}

void MMDailyReward::Update() {
  if (IsRewardAvailable()) return;
  const std::int64_t ticksPerDay =
      static_cast<std::int64_t>(timeOfDay) * engine::LocalClock::kTicksPerSecond;
  // Ticks since local midnight, left over after dropping whole days. At 22:30:00 that is 81000
  // seconds' worth, so 5400 seconds are left and the label reads "01:30:00".
  const std::int64_t sinceMidnight = engine().localClock().NowTicks() % ticksPerDay;
  double left = timeOfDay - static_cast<double>(sinceMidnight) /
                                static_cast<double>(engine::LocalClock::kTicksPerSecond);
  if (left <= 0.0) {
    GotReward();
    left = 0.0;
  }
  _TxtTimeOut(left);
}

int MMDailyReward::Today() const {
  return engine::DateFromTicks(engine().localClock().NowTicks()).dayOfWeek;
}

// Today() lies between 0 and 6, so the stored -1 of a player who has never claimed differs from it
// on any weekday and the first gift is offered.
bool MMDailyReward::IsRewardAvailable() const {
  return MMDataManager::Instance().DailyReward() != Today();
}

void MMDailyReward::GotReward() {
  SetShown(_btnBack, false);
  SetShown(_time, false);
  SetShown(_imaGiftReWard, true);
  SetShown(_imaBoxGift, false);
}

void MMDailyReward::NoReward() {
  SetShown(_btnBack, true);
  SetShown(_time, true);
  SetShown(_imaGiftReWard, false);
  SetShown(_imaBoxGift, true);
}

void MMDailyReward::_TxtTimeOut(double second) {
  if (_txtTime) _txtTime->SetText(FormatTime(second));
}

// Each part is floored, so fractions of a second are dropped: 3661.9 gives 1 hour, leaves 61.9,
// then 1 minute and 1 second, "01:01:01". A full day, as at midnight exactly, reads "24:00:00".
std::string MMDailyReward::FormatTime(double time) {
  const double h = std::floor(time / 3600.0);
  time -= h * 3600.0;
  const double m = std::floor(time / 60.0);
  const double s = std::floor(time - m * 60.0);
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(h), static_cast<int>(m),
                static_cast<int>(s));
  return text;
}

void MMDailyReward::_BtnShowPopup() {
  ButtonSound();
  if (!_popupDailyReward) return;
  // Reopened while it closes: start over, so the look is chosen again and the closing's
  // hide cannot take the reopened popup away.
  if (closing_.running()) _popupDailyReward->SetActive(false);
  _popupDailyReward->SetActive(true);
}

void MMDailyReward::_BtnOffPopupAndReward() {
  ButtonSound();
  // Checked again at the press: the button can be hit a second time while the popup is still
  // closing, and by then the stored day equals today, so nothing more is paid.
  if (IsRewardAvailable()) {
    // Both are written at once; gold first, so a crash between the two offers the gift again
    // rather than losing it.
    MMRewards::Grant(MMRewards::Source::Daily, MMRewards::Kind::Gold, kGold);
    MMDataManager::Instance().DailyReward(Today());
  }
  _Close();
}

void MMDailyReward::_BtnOffPopup() {
  ButtonSound();
  _Close();
}

void MMDailyReward::_Close() {
  if (_anim) _anim->SetBool("Ratting_End", true);
  // A second press during the closing keeps the running wait instead of starting it over, so the
  // popup still goes away kCloseSeconds after the first.
  if (!closing_.running()) closing_.Restart(_HideLater());
}

engine::Sequence MMDailyReward::_HideLater() {
  co_await engine::WaitRealtime(kCloseSeconds);
  SetShown(_popupDailyReward, false);
}

}  // namespace ZOLT::MARBLE
