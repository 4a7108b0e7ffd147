#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/GameClock.h"
#include "engine/services/Notifications.h"

namespace engine {

class DesktopNotifier;
class Engine;

/// The desktop's notification service: it keeps the scheduled notices in the data folder
/// (`notifications.json`) and, while the game runs, shows the due ones through a
/// DesktopNotifier. A desktop game cannot wake up closed, so a notice due while it was closed
/// is shown at the next start.
///
/// Due notices are looked for once a second of real time, against the local clock (so a run
/// set to another moment with `--clock` sees its notices come due). A repeating notice moves
/// on by whole intervals past now; a one-shot one is marked delivered and kept (the game may
/// update it) among the last kKeptDelivered.
class LocalNotifications final : public Notifications, public EngineSystem {
 public:
  struct Scheduled {
    int id = 0;
    std::string channelId;
    NotificationRecord record;
    int status = kStatusScheduled;
  };
  struct Delivered {
    int id = 0;
    std::string channelId;
    std::string title;
    std::string text;
    std::int64_t fireTime = 0;
  };
  static constexpr GameClock::Nanos kCheckEvery = GameClock::kSecond;
  static constexpr std::size_t kKeptDelivered = 16;

  /// `localNow` reads the local clock (ticks), `realNow` the run's real time. An empty `file`
  /// keeps everything in memory.
  LocalNotifications(std::function<std::int64_t()> localNow,
                     std::function<GameClock::Nanos()> realNow, std::filesystem::path file,
                     std::shared_ptr<DesktopNotifier> notifier);
  /// On the engine's clocks, kept in `<dataDir>/notifications.json` (in memory without one).
  LocalNotifications(Engine& engine, const std::string& dataDir,
                     std::shared_ptr<DesktopNotifier> notifier);
  ~LocalNotifications() override;

  void CancelAllDisplayedNotifications() override;
  std::optional<NotificationChannel> GetNotificationChannel(std::string_view id) const override;
  void RegisterNotificationChannel(const NotificationChannel& channel) override;
  int CheckScheduledNotificationStatus(int id) const override;
  void UpdateScheduledNotification(int id, const NotificationRecord& record,
                                   std::string_view channelId) override;
  int SendNotification(const NotificationRecord& record, std::string_view channelId) override;

  /// Looks for due notices when a second of real time has passed since the last look.
  void BeginFrame() override;
  /// Shows every notice due at the local clock's now.
  void DeliverDue();
  /// What the player switched off stays off (the desktop's stand-in for a phone's settings).
  void SetChannelEnabled(std::string_view id, bool enabled);

  const std::vector<Scheduled>& notices() const { return notices_; }
  /// Shown during this run, in order.
  const std::vector<Delivered>& delivered() const { return delivered_; }
  /// The report's "notifications" section: the scheduled notices by channel with their fire
  /// times, those delivered in this run and how (dbus or log).
  nlohmann::json ReportSection() const;

 private:
  Scheduled* Find(int id);
  const Scheduled* Find(int id) const;
  const NotificationChannel* Channel(std::string_view id) const;
  void Load();
  void Save() const;

  std::function<std::int64_t()> localNow_;
  std::function<GameClock::Nanos()> realNow_;
  std::filesystem::path file_;
  std::shared_ptr<DesktopNotifier> notifier_;
  std::vector<NotificationChannel> channels_;
  std::vector<Scheduled> notices_;
  std::vector<Delivered> delivered_;
  int nextId_ = 1;
  std::optional<GameClock::Nanos> lastCheck_;
};

}  // namespace engine
