/*
 * Turns the pause, focus-loss and quit callbacks into a saved last-open time, a lives-full notice
 * and usage events. Focus loss and quit first read the local clock into _now, because
 * _StampLastOpen compares that field, not the live clock, with the stored stamp. _flagFocus
 * carries state between callbacks: a focus loss or a counted pause leaves it non-zero, and the
 * quit handler then skips its session-time event.
 */
#include "game/services/MMGameTime.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/LocalClock.h"
#include "game/RunLongInstance.h"
#include "game/data/MMDataManager.h"
#include "game/gameplay/MMGamePlayManager.h"
#include "game/services/MMFireBaseData.h"
#include "game/services/MMNotify.h"

namespace ZOLT::MARBLE {

engine::WeakRef<MMGameTime> MMGameTime::_instance;

namespace {
constexpr double kTicksPerSecond = 10'000'000.0;
}  // namespace

MMGameTime* MMGameTime::Ensure() {
  if (MMGameTime* live = _instance.get()) return live;
  if (!engine::Engine::HasCurrent()) return nullptr;
  engine::GameObject& obj = engine::Engine::Current().CreateObject("MMGameTime");
  return &obj.AddComponent<MMGameTime>();
}

void MMGameTime::Bind(engine::Fields& f) {
  f("_timeSpan", _timeSpan);
  f("_timeNotFocusIsGameplay", _timeNotFocusIsGameplay);
}

void MMGameTime::Awake() {
  // A copy that fails the claim returns here, before it sets up any state of its own.
  if (!ClaimRunLongInstance(*this, _instance, "MMGameTime")) return;
  _flagFocus = 0;
  _now = engine().localClock().NowTicks();
}

void MMGameTime::OnDestroy() {
  // The check keeps a rejected duplicate from clearing the reference to the live copy when it is
  // destroyed.
  if (_instance.get() == this) _instance = nullptr;
}

void MMGameTime::OnApplicationPause(bool paused) {
  if (paused) _NotifyAllLifeIfDue();
}

void MMGameTime::OnApplicationFocus(bool focused) {
  if (focused) return;
  _flagFocus = 1;
  MMGamePlayManager::getInstance().GamePlayNotForcus = true;
  _now = engine().localClock().NowTicks();
  _StampLastOpen();
  _NotifyAllLifeIfDue();
}

void MMGameTime::OnApplicationQuit() {
  // The flag returns to 0 only in Awake, so one focus loss is enough to drop this event even if
  // focus came back.
  if (_flagFocus == 0) {
    MMFireBaseData::LogEventsTimeOpenAdd("ShowTime",
                                         std::round(engine().clock().realtimeSinceStartup()));
  }
  _now = engine().localClock().NowTicks();
  _StampLastOpen();
  // Leaving a running game costs its life; the tutorial and the result screens are not one
  // (the controllers clear GamePlaying there).
  MMDataManager& data = MMDataManager::Instance();
  // The charge comes before the notice, so the player data is asked with the reduced life count.
  // At 0 lives nothing is taken, which keeps the count from going negative.
  if (MMGamePlayManager::getInstance().GamePlaying && data.Live() > 0) data.Live(data.Live() - 1);
  _NotifyAllLifeIfDue();
  _LogEventsTotalBeforeQuit();
}

void MMGameTime::_LogEventsTotalBeforeQuit() {
  MMDataManager& data = MMDataManager::Instance();
  MMFireBaseData::LogEventUserProperty("TotalBeginMap", data.TotalTimesBeginAllMap());
  MMFireBaseData::LogEventUserProperty("TotalAllMapLose", data.TotalTimesLoseAllMap());
  MMFireBaseData::LogEventUserProperty("TotalAllMapWin", data.TotalTimesWinAllMap());
  MMFireBaseData::LogEventUserProperty("TotalUseItem", data.TotalTimesUseItem());
  MMFireBaseData::LogEventUserProperty("TotalUseItemBoom", data.TotalTimesUseItemBoom());
  MMFireBaseData::LogEventUserProperty("TotalUseItemDestroy", data.TotalTimesUseItemDestroy());
  MMFireBaseData::LogEventUserProperty("TotalUseItemLose", data.TotalMapUseItemClassicLose());
  MMFireBaseData::LogEventUserProperty("TotalUSeItemWin", data.TotalMapUseItemClassicWin());
}

void MMGameTime::_StampLastOpen() {
  MMDataManager& data = MMDataManager::Instance();
  // With a _timeSpan of 60 the gap must exceed 600,000,000 ticks, so exactly 60 s does not stamp.
  // A clock set back gives a negative gap and keeps the old stamp.
  if (static_cast<double>(_now - data.LastOpenNotify()) > _timeSpan * kTicksPerSecond) {
    data.LastOpenNotify(_now);
  }
}

void MMGameTime::_NotifyAllLifeIfDue() {
  MMDataManager& data = MMDataManager::Instance();
  if (!data.NotifyAllLife()) return;
  _lastNoticeTicks = std::max(kMinNoticeTicks, data.TimeRecruitAllLifeTickNotify());
  MMNotify::ConfirmNotifycationAllLife(_lastNoticeTicks);
}

}  // namespace ZOLT::MARBLE
