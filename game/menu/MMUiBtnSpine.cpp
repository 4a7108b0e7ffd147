/*
 * Shows either a countdown or a hint hand on the spin button, depending on a level record and the
 * stored "can spin" flag. Start reads the record and may launch the countdown sequence, which
 * writes _timeRun each second and finally sets the flag; Update copies that state to the label and
 * the hand every frame.
 */
#include "game/menu/MMUiBtnSpine.h"

#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/LocalClock.h"
#include "engine/ui/Text.h"
#include "game/data/MMDataManager.h"
#include "game/menu/MMButtonManager.h"

namespace ZOLT::MARBLE {

void MMUiBtnSpine::Bind(engine::Fields& f) {
  f("_imaHand", _imaHand);
  f("_timeSpine", _timeSpine);
}

void MMUiBtnSpine::Start() {
  // Read once, so a star won later is not seen by this object.
  dataSaveGame = MMDataManager::Instance().getSaveGameLevel(MMButtonManager::kSpinUnlockLevel);
  _UpdateTimeText();
}

void MMUiBtnSpine::Update() {
  _OnBtnSpine();
}

void MMUiBtnSpine::_UpdateTimeText() {
  if (dataSaveGame.Star > 0 && MMDataManager::Instance().FlagCanSpin() != 1) _RunTimeSpin();
}

void MMUiBtnSpine::_RunTimeSpin() {
  _countdown.Restart(_setupTimeSpin());
}

void MMUiBtnSpine::_OnBtnSpine() {
  // With no star on the record, both the label and the hand stay hidden.
  const bool locked = dataSaveGame.Star <= 0;
  const bool canSpin = MMDataManager::Instance().FlagCanSpin() == 1;
  if (_timeSpine) {
    _timeSpine->gameObject().SetActive(!locked && !canSpin);
    if (!locked && !canSpin) _timeSpine->SetText(_timeRun);
  }
  if (_imaHand) _imaHand->SetActive(!locked && canSpin);
}

// 3725 seconds give "01:02:05". Hours are not wrapped at a day, so 360000 gives "100:00:00".
std::string MMUiBtnSpine::FormatTime(std::int64_t time) {
  const std::int64_t h = time / 3600;
  const std::int64_t rest = time % 3600;
  char text[32];
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(h),
                static_cast<long long>(rest / 60), static_cast<long long>(rest % 60));
  return text;
}

std::int64_t MMUiBtnSpine::_SecondsLeft(std::int64_t now, std::int64_t spinTime, bool* setBack) {
  const std::int64_t elapsed = now - spinTime;
  if (setBack) *setBack = elapsed < 0;
  if (elapsed < 0) return kSpinIntervalSeconds;
  if (elapsed < kSpinIntervalTicks) {
    // One hour after a spin, 828,000,000,000 ticks remain, which is 82800 seconds. A remainder
    // under one second becomes 0 and frees the spin at once.
    return (kSpinIntervalTicks - elapsed) / engine::LocalClock::kTicksPerSecond;
  }
  return 0;
}

engine::Sequence MMUiBtnSpine::_setupTimeSpin() {
  MMDataManager& data = MMDataManager::Instance();
  const std::int64_t now = engine().localClock().NowTicks();
  bool setBack = false;
  std::int64_t count = _SecondsLeft(now, data.getTimeSpin(), &setBack);
  // Without storing the new moment, each restart would find the spin still in the future and begin
  // again from a whole day.
  if (setBack) data.setTimeSpin(now);
  while (count > 0) {
    _timeRun = FormatTime(count);
    // The clock is read only before the loop; from here the count falls by one per wait.
    co_await engine::Wait(1.0);
    --count;
  }
  _timeRun = kIdleTime;
  // The next Update sees this flag and swaps the label for the hand.
  MMDataManager::Instance().FlagCanSpin(1);
}

}  // namespace ZOLT::MARBLE
