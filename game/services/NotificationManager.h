#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/services/Notifications.h"

namespace ZOLT::MARBLE {

/// The game's side of the local notification service: its two channels, the notices' records,
/// and update-or-send by the identifier kept in the player data. Without a service (SetService
/// not called, as in most tests) every request is dropped.
class NotificationManager final {
 public:
  NotificationManager() = delete;

  static constexpr const char* CHANNEL_NOTIFY_DAILY = "CHANNEL_NOTIFY_DAILY";
  static constexpr const char* CHANNEL_NAME_DAILY = "Daily Channel";
  static constexpr const char* CHANNEL_DESCRIPTION_DAILY = "Reminder notification to play game!!!";
  static constexpr const char* CHANNEL_NOTIFY_FULL_LIFE = "CHANNEL_NOTIFY_FULL_LIFE";
  static constexpr const char* CHANNEL_NAME_FULL_LIFE = "Full Life Channel";
  static constexpr const char* CHANNEL_DESCRIPTION_FULL_LIFE =
      "Reminder notification full life to play game now!!!";
  static constexpr int kImportance = 3;
  static constexpr const char* kSmallIcon = "icon_1";
  static constexpr const char* kLargeIcon = "icon_0";

  static void SetService(std::shared_ptr<engine::Notifications> service);
  static engine::Notifications* Service();

  /// The daily kind: fires `delay` ticks from now and repeats at the same interval.
  static void SendCustom(std::int64_t delay, const std::string& title, const std::string& message,
                         engine::Color smallIconColor);
  /// The lives-full kind: fires once, `tick` ticks from now.
  static void SendCustomNotRepeat(std::int64_t tick, const std::string& title,
                                  const std::string& message, engine::Color smallIconColor);

  static engine::NotificationRecord _NotificationDaily(std::int64_t delay, const std::string& title,
                                                       const std::string& message,
                                                       engine::Color smallIconColor);
  static engine::NotificationRecord _NotificationFullLife(std::int64_t tick,
                                                          const std::string& title,
                                                          const std::string& message,
                                                          engine::Color smallIconColor);
  static void _RegisterNotificationChannels(const char* id, const char* name,
                                            const char* description);
};

}  // namespace ZOLT::MARBLE
