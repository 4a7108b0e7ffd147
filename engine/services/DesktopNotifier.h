#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/Notifications.h"

namespace engine {

/// Shows due notices on the desktop: through the freedesktop notification service on the
/// session bus (org.freedesktop.Notifications) when there is a bus to reach, else as a log
/// line ("[Notification] title: text").
///
/// The bus is only ever met on a worker thread, each call bounded by kCallTimeout, so showing
/// a notice never holds up a frame. A notice the bus cannot take (no notification service, a
/// refusal, no answer in time) is logged instead; `Deliveries` says which way each one went.
class DesktopNotifier final {
 public:
  enum class Way { Dbus, Log };
  struct Delivery {
    int id = 0;
    std::string title;
    std::string text;
    Way way = Way::Log;
  };
  static constexpr std::chrono::milliseconds kCallTimeout{2000};

  /// The session bus's address from the environment (DBUS_SESSION_BUS_ADDRESS, else the
  /// user's bus socket under XDG_RUNTIME_DIR); empty when there is none. Never starts a bus.
  static std::string SessionBusAddress();
  static std::string_view WayName(Way way) { return way == Way::Dbus ? "dbus" : "log"; }

  /// An empty `busAddress` logs every notice. `appName` is what the desktop shows as sender.
  explicit DesktopNotifier(std::string appName, std::string busAddress = SessionBusAddress());
  /// Waits for the calls in flight, each bounded by its time-out.
  ~DesktopNotifier();
  DesktopNotifier(const DesktopNotifier&) = delete;
  DesktopNotifier& operator=(const DesktopNotifier&) = delete;

  bool usesBus() const;
  /// Returns at once; `id` is the scheduler's id of the notice.
  void Show(int id, const NotificationRecord& record, const NotificationChannel& channel);
  /// Closes every notice this notifier put on the desktop.
  void CloseAllShown();
  /// The notices shown so far, in order, once those in flight are done or `wait` has passed.
  std::vector<Delivery> Deliveries(std::chrono::milliseconds wait = {}) const;

 private:
  struct Worker;
  std::unique_ptr<Worker> worker_;
};

}  // namespace engine
