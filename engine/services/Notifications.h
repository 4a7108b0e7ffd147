#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

/// A group of notices the player can switch off as a whole (a phone's notification channel).
struct NotificationChannel {
  std::string id;
  std::string name;
  std::string description;
  /// 3 is the service's default importance.
  int importance = 3;
  bool enabled = true;
};

/// What one notice shows and when.
struct NotificationRecord {
  std::string title;
  std::string text;
  std::string smallIcon;
  std::string largeIcon;
  Color color = Color::White();
  /// Local-clock ticks (LocalClock) at which it fires.
  std::int64_t fireTime = 0;
  /// Ticks between two firings; 0 fires once.
  std::int64_t repeatInterval = 0;
};

/// The local notification service as the game meets it: notices scheduled on the device that
/// fire while the game is closed too (a phone's service, or the desktop's scheduler).
class Notifications {
 public:
  /// What the service knows of a notice by its id: any other value is "not known".
  enum Status : int { kStatusUnknown = 0, kStatusScheduled = 1, kStatusDelivered = 2 };

  virtual ~Notifications() = default;

  /// Clears the game's notices already shown to the player.
  virtual void CancelAllDisplayedNotifications() = 0;
  /// Nothing when no channel of that id was registered.
  virtual std::optional<NotificationChannel> GetNotificationChannel(std::string_view id) const = 0;
  /// Registers the channel, or enables and renames it when it exists.
  virtual void RegisterNotificationChannel(const NotificationChannel& channel) = 0;
  virtual int CheckScheduledNotificationStatus(int id) const = 0;
  /// Replaces what notice `id` shows and when; the id stays. Nothing for an unknown id.
  virtual void UpdateScheduledNotification(int id, const NotificationRecord& record,
                                           std::string_view channelId) = 0;
  /// Schedules a new notice on the channel; its id.
  virtual int SendNotification(const NotificationRecord& record, std::string_view channelId) = 0;
};

}  // namespace engine
