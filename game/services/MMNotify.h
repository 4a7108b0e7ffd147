#pragma once

#include <cstdint>

namespace ZOLT::MARBLE {

/// The game's two local notifications: the daily reminder and the lives-full notice.
///
/// For now both requests are debug log lines only: the notification service and its
/// scheduling arrive with the services work.
class MMNotify final {
 public:
  MMNotify() = delete;

  /// Schedules the daily reminder, one day from now and repeating daily. The start-up scene
  /// calls it once per run.
  static void ConfirmNotification();
  /// Schedules the lives-full notice to fire after `tick` (100-nanosecond ticks).
  static void ConfirmNotifycationAllLife(std::int64_t tick);
};

}  // namespace ZOLT::MARBLE
