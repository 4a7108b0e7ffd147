#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/services/MMNotify.h"

namespace ZOLT::MARBLE {

/// The application hooks: what the game does when the program is paused, loses focus or quits.
/// It schedules the lives-full notice, keeps the last-open time, marks a running game as out
/// of focus, charges a life for a game abandoned by quitting, and sends the user properties that
/// sum up play.
///
/// One copy for the run, made at start-up and kept across scene loads; a later copy removes
/// itself. Scene fields: `_timeSpan` (the fewest seconds between two stamps of the last-open
/// time by a focus loss or a quit) and `_timeNotFocusIsGameplay` (kept, unused).
class MMGameTime final : public engine::Component {
 public:
  /// The lives-full notice is never asked for sooner than this (ticks of 100 ns).
  static constexpr std::int64_t kMinNoticeTicks = MMNotify::kMinTicks;

  /// The live copy; null before start-up made one.
  static MMGameTime* Instance() { return _instance.get(); }
  /// The live copy, made on a new object "MMGameTime" when there is none. Null without an
  /// engine.
  static MMGameTime* Ensure();

  void Bind(engine::Fields& fields) override;
  void Awake() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;
  void OnApplicationQuit() override;

  /// The player paused a game (the pause popup).
  void _Plus1() { ++_flagFocus; }
  /// The user properties of play, in their fixed order.
  static void _LogEventsTotalBeforeQuit();

  int flagFocus() const { return _flagFocus; }
  std::int64_t now() const { return _now; }
  /// The delay of the last lives-full notice this copy asked for (ticks); 0 before one.
  std::int64_t lastNoticeTicks() const { return _lastNoticeTicks; }

 private:
  /// Stamps the last-open time when more than `_timeSpan` seconds passed since the last stamp.
  void _StampLastOpen();
  /// Schedules the lives-full notice when one is due.
  void _NotifyAllLifeIfDue();

  static engine::WeakRef<MMGameTime> _instance;

  /// Local-clock ticks of the last focus loss or quit; the creation time when made.
  std::int64_t _now = 0;
  /// 0 until the game loses focus (then 1) or the player pauses a game (then one more).
  std::int32_t _flagFocus = 0;
  double _timeSpan = 60.0;
  float _timeNotFocusIsGameplay = 0.0f;
  std::int64_t _lastNoticeTicks = 0;
};

}  // namespace ZOLT::MARBLE
