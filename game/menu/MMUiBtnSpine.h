#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"
#include "engine/core/SequenceHandle.h"
#include "game/data/MMDataSaveGame.h"

namespace engine {
class GameObject;
namespace ui {
class Text;
}
}  // namespace engine

namespace ZOLT::MARBLE {

/// The menu's lucky spin button: the countdown to the next free spin and the hint hand. It
/// owns the countdown, which the spin panel reads (`_timeRun`) and restarts after a free
/// spin.
///
/// Scene fields: "_imaHand" (hand object), "_timeSpine" (countdown label).
class MMUiBtnSpine final : public engine::Component {
 public:
  /// Seconds between two free spins.
  static constexpr std::int64_t kSpinIntervalSeconds = 86400;
  static constexpr std::int64_t kSpinIntervalTicks = 864'000'000'000;
  static constexpr const char* kIdleTime = "00:00:00";

  void Bind(engine::Fields& fields) override;
  /// Reads level 29's record and starts the countdown when a spin was used.
  void Start() override;
  void Update() override;

  /// Starts the countdown from the stored spin time (a running one stops first).
  void _RunTimeSpin();
  /// "hh:mm:ss" of a count of seconds.
  static std::string FormatTime(std::int64_t time);
  /// The seconds the countdown starts from at local time `now` when the last free spin was
  /// at `spinTime` (ticks); a clock set back before it stores `now` and counts a whole day.
  static std::int64_t _SecondsLeft(std::int64_t now, std::int64_t spinTime, bool* setBack);

  engine::GameObject* _imaHand = nullptr;
  engine::ui::Text* _timeSpine = nullptr;
  MMDataSaveGame dataSaveGame;
  std::string _timeRun = kIdleTime;

 private:
  friend class MMSpinController;
  void _UpdateTimeText();
  void _OnBtnSpine();
  engine::Sequence _setupTimeSpin();

  // One countdown at a time: a second one would write `_timeRun` in turn with the first.
  engine::SequenceHandle _countdown{*this};
};

}  // namespace ZOLT::MARBLE
