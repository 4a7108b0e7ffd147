#pragma once

#include <cstdint>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

namespace ZOLT::MARBLE {

/// The checks made each time the menu opens: the clock runs again, no tutorial is pending,
/// the rating prompt after three wins, the daily reward once a day, the banner.
///
/// Scene fields: "_panelRating" (rating prompt), "_popupDailyReward" (daily reward popup),
/// "_btnDailyReward" (the menu's button that opens that popup again); any may be absent.
class MMMenuSceneManager final : public engine::Component {
 public:
  void Bind(engine::Fields& fields) override;
  void Awake() override;
  void OnEnable() override;

  void _Rating();
  /// Asks the rating prompt whether it wants to show (from the third start on).
  void ShowPopupRating();
  void _DailyReward();

  /// Day of the week (0 = Sunday) of a local-clock tick count.
  static int DayOfWeek(std::int64_t ticks);

  engine::GameObject* _panelRating = nullptr;
  engine::GameObject* _popupDailyReward = nullptr;
  engine::GameObject* _btnDailyReward = nullptr;

 private:
  bool _enabledOnce = false;
};

}  // namespace ZOLT::MARBLE
