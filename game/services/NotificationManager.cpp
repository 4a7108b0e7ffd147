/*
 * Builds notification records and hands them to the platform service, keeping one stored
 * identifier per kind of notice. Both send methods make a record and pass it with their Kind to
 * Schedule, which either updates the notice under its stored identifier or sends a new one and
 * stores the identifier returned. The service pointer is shared by the whole class, and requests
 * made before it is set are lost, not queued.
 */
#include "game/services/NotificationManager.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/LocalClock.h"
#include "game/data/MMDataManager.h"

namespace ZOLT::MARBLE {

namespace {

// This shared pointer keeps the service alive; Service() hands out a plain pointer that gives its
// caller no ownership.
std::shared_ptr<engine::Notifications> service;

// Without an engine the time is 0, so a record's fireTime is then just its delay.
std::int64_t NowTicks() {
  return engine::Engine::HasCurrent() ? engine::Engine::Current().localClock().NowTicks() : 0;
}

// Callers pass a delay, but the record holds an absolute time on the local clock, fixed when the
// record is made.
engine::NotificationRecord Record(std::int64_t delay, const std::string& title,
                                  const std::string& message, engine::Color color) {
  engine::NotificationRecord record;
  record.title = title;
  record.text = message;
  record.smallIcon = NotificationManager::kSmallIcon;
  record.largeIcon = NotificationManager::kLargeIcon;
  record.color = color;
  record.fireTime = NowTicks() + delay;
  return record;
}

// What differs between the two kinds, so that Schedule can serve both. The member pointers name
// the getter and setter of the identifier; both share one overloaded name, and the field's type
// picks the overload.
struct Kind {
  const char* channel;
  const char* name;
  const char* description;
  int (MMDataManager::*storedId)() const;
  void (MMDataManager::*storeId)(int);
};

const Kind kDaily{NotificationManager::CHANNEL_NOTIFY_DAILY,
                  NotificationManager::CHANNEL_NAME_DAILY,
                  NotificationManager::CHANNEL_DESCRIPTION_DAILY, &MMDataManager::IdentifierDaily,
                  &MMDataManager::IdentifierDaily};
const Kind kFullLife{NotificationManager::CHANNEL_NOTIFY_FULL_LIFE,
                     NotificationManager::CHANNEL_NAME_FULL_LIFE,
                     NotificationManager::CHANNEL_DESCRIPTION_FULL_LIFE,
                     &MMDataManager::IdentifierFullLife, &MMDataManager::IdentifierFullLife};

/// Updates the pending notice of its kind while the service still knows it, else sends a new
/// one (registering the channel first when it is missing or was switched off).
void Schedule(const Kind& kind, const engine::NotificationRecord& record) {
  engine::Notifications* notifications = NotificationManager::Service();
  if (notifications == nullptr) return;
  MMDataManager& data = MMDataManager::Instance();
  const int stored = (data.*kind.storedId)();
  // This runs before the choice between update and send, so notices already on display are cleared
  // in both cases.
  notifications->CancelAllDisplayedNotifications();
  const std::optional<engine::NotificationChannel> channel =
      notifications->GetNotificationChannel(kind.channel);
  // A missing or disabled channel skips the status check, so the stored identifier is not reused
  // and a new notice is sent after registration.
  if (channel && channel->enabled) {
    // Scheduled and delivered notices are updated in place and keep their identifier. With any
    // other status control falls through to a new send, without registering the channel again.
    const int status = notifications->CheckScheduledNotificationStatus(stored);
    if (status == engine::Notifications::kStatusScheduled ||
        status == engine::Notifications::kStatusDelivered) {
      notifications->UpdateScheduledNotification(stored, record, kind.channel);
      return;
    }
  } else {
    // The channel must exist before the send below, which refers to it by its id.
    NotificationManager::_RegisterNotificationChannels(kind.channel, kind.name, kind.description);
  }
  (data.*kind.storeId)(notifications->SendNotification(record, kind.channel));
}

}  // namespace

void NotificationManager::SetService(std::shared_ptr<engine::Notifications> value) {
  service = std::move(value);
}

engine::Notifications* NotificationManager::Service() {
  return service.get();
}

void NotificationManager::SendCustom(std::int64_t delay, const std::string& title,
                                     const std::string& message, engine::Color smallIconColor) {
  Schedule(kDaily, _NotificationDaily(delay, title, message, smallIconColor));
}

void NotificationManager::SendCustomNotRepeat(std::int64_t tick, const std::string& title,
                                              const std::string& message,
                                              engine::Color smallIconColor) {
  Schedule(kFullLife, _NotificationFullLife(tick, title, message, smallIconColor));
}

engine::NotificationRecord NotificationManager::_NotificationDaily(std::int64_t delay,
                                                                   const std::string& title,
                                                                   const std::string& message,
                                                                   engine::Color smallIconColor) {
  engine::NotificationRecord record = Record(delay, title, message, smallIconColor);
  // For a delay of one day, 864,000,000,000 ticks, the first notice comes a day from now and the
  // next a day after that.
  record.repeatInterval = delay;
  return record;
}

engine::NotificationRecord NotificationManager::_NotificationFullLife(
    std::int64_t tick, const std::string& title, const std::string& message,
    engine::Color smallIconColor) {
  // repeatInterval is left as the record type initialises it; only the daily kind sets it.
  return Record(tick, title, message, smallIconColor);
}

void NotificationManager::_RegisterNotificationChannels(const char* id, const char* name,
                                                        const char* description) {
  if (service) service->RegisterNotificationChannel({id, name, description, kImportance, true});
}

}  // namespace ZOLT::MARBLE
