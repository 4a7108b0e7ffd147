#pragma once

#include <cstdint>

namespace ZOLT::MARBLE {

/// The game's two local notifications: the daily reminder and the lives-full notice, scheduled
/// through NotificationManager.
class MMNotify final {
 public:
  MMNotify() = delete;

  static constexpr const char* kTitle = "We miss you!";
  static constexpr const char* kFullLifeText = "Life is full, let's solve some levels!";
  /// The lives-full notice is never scheduled sooner than one second (ticks of 100 ns).
  static constexpr std::int64_t kMinTicks = 10'000'000;

  /// Schedules the daily reminder (one of MMConfig::NOTIFY::NOTIFY_TXT at random), one day
  /// from now and repeating daily. The start-up scene calls it once per run.
  static void ConfirmNotification();
  /// Schedules the lives-full notice to fire after `tick` (100-nanosecond ticks).
  static void ConfirmNotifycationAllLife(std::int64_t tick);
};

}  // namespace ZOLT::MARBLE
