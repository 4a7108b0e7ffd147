/*
 * Sends notices over D-Bus from one worker thread, which the first posted job starts. Show and
 * CloseAllShown queue jobs, and Run takes them off in order and runs each with the mutex released,
 * so a bus call does not block callers. The connection and the desktop's ids are used on the
 * worker thread without a lock, while the queue, the flags and the deliveries are shared under the
 * mutex. With an empty address no thread is started and Show logs on the caller's thread.
 */
#include <gio/gio.h>
#include <sys/stat.h>

#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

#include "engine/core/Log.h"
#include "engine/services/DesktopNotifier.h"

namespace engine {

namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";

// GLib hands over a GError that the caller must free; the destructor does so on every return path,
// and text() copes with a call that set none.
struct GErrorText {
  GError* error = nullptr;
  ~GErrorText() {
    if (error != nullptr) g_error_free(error);
  }
  std::string text() const { return error != nullptr ? error->message : "unknown error"; }
};

void LogNotice(const std::string& title, const std::string& text) {
  log::Info("[Notification] {}: {}", title, text);
}

}  // namespace

struct DesktopNotifier::Worker {
  std::string appName;
  std::string address;

  // Guards jobs, busy, stopping and deliveries.
  mutable std::mutex mutex;
  // Serves two kinds of waiter, Run looking for work and Deliveries waiting for idle, so it is
  // signalled with notify_all.
  mutable std::condition_variable changed;
  std::deque<std::function<void()>> jobs;
  // True while a job runs. That job has already left the queue, so an empty queue alone does not
  // mean idle.
  bool busy = false;
  bool stopping = false;
  std::vector<Delivery> deliveries;
  std::thread thread;

  // Worker thread only.
  GDBusConnection* connection = nullptr;
  // Set before the first attempt, so a failed connection is not tried again and later notices go
  // straight to the log.
  bool connectTried = false;
  std::vector<std::uint32_t> shownOnDesktop;

  void Run() {
    std::unique_lock lock(mutex);
    for (;;) {
      changed.wait(lock, [&] { return stopping || !jobs.empty(); });
      // The wait also ends on stopping, but the loop is left only with an empty queue: jobs posted
      // before destruction still run.
      if (jobs.empty()) break;
      std::function<void()> job = std::move(jobs.front());
      jobs.pop_front();
      busy = true;
      // Jobs from Show lock this mutex themselves to record the delivery; holding it here would
      // deadlock.
      lock.unlock();
      job();
      lock.lock();
      busy = false;
      changed.notify_all();
    }
    if (connection != nullptr) g_object_unref(connection);
    connection = nullptr;
  }

  void Post(std::function<void()> job) {
    {
      std::lock_guard lock(mutex);
      // Run begins by taking the mutex held here, so the new thread finds the job already queued.
      if (!thread.joinable()) thread = std::thread([this] { Run(); });
      jobs.push_back(std::move(job));
    }
    changed.notify_all();
  }

  GDBusConnection* Connection() {
    if (connectTried) return connection;
    connectTried = true;
    GErrorText err;
    // The message-bus flag makes GLib send the Hello call that a bus expects before any other
    // message.
    connection = g_dbus_connection_new_for_address_sync(
        address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &err.error);
    if (connection == nullptr) {
      log::Warn("[Notification] no session bus at {} ({}); notices are logged", address,
                err.text());
    }
    return connection;
  }

  /// The desktop's id of the shown notice, or 0 when the bus did not take it.
  std::uint32_t Notify(const NotificationRecord& record, const NotificationChannel& channel) {
    GDBusConnection* bus = Connection();
    if (bus == nullptr) return 0;
    GVariantBuilder actions;
    // Stays empty, as the notice offers no actions, but the Notify signature still needs the
    // array.
    g_variant_builder_init(&actions, G_VARIANT_TYPE("as"));
    GVariantBuilder hints;
    g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
    // Below the default importance a notice is quiet; the desktop's "critical" would keep it
    // on screen until dismissed, which no importance of ours asks for.
    const guchar urgency = channel.importance < 3 ? 0 : 1;
    g_variant_builder_add(&hints, "{sv}", "urgency", g_variant_new_byte(urgency));
    g_variant_builder_add(&hints, "{sv}", "x-rollamarble-channel",
                          g_variant_new_string(channel.id.c_str()));
    if (!record.largeIcon.empty()) {
      g_variant_builder_add(&hints, "{sv}", "image-path",
                            g_variant_new_string(record.largeIcon.c_str()));
    }
    GErrorText err;
    // The 0 means that no earlier notice is replaced, and the final -1 leaves the display time to
    // the desktop. g_variant_new consumes both builders and the call takes over the resulting
    // tuple, so neither is freed here.
    GVariant* reply = g_dbus_connection_call_sync(
        bus, kService, kPath, kService, "Notify",
        g_variant_new("(susssasa{sv}i)", appName.c_str(), 0U, record.smallIcon.c_str(),
                      record.title.c_str(), record.text.c_str(), &actions, &hints, -1),
        G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, static_cast<int>(kCallTimeout.count()),
        nullptr, &err.error);
    if (reply == nullptr) {
      log::Warn("[Notification] the desktop did not take the notice ({})", err.text());
      return 0;
    }
    std::uint32_t shown = 0;
    g_variant_get(reply, "(u)", &shown);
    g_variant_unref(reply);
    return shown;
  }

  // Needs an open connection, which CloseAllShown checks. A failure, such as for a notice already
  // gone, is ignored.
  void Close(std::uint32_t id) {
    GVariant* reply = g_dbus_connection_call_sync(
        connection, kService, kPath, kService, "CloseNotification", g_variant_new("(u)", id),
        nullptr, G_DBUS_CALL_FLAGS_NONE, static_cast<int>(kCallTimeout.count()), nullptr, nullptr);
    if (reply != nullptr) g_variant_unref(reply);
  }
};

std::string DesktopNotifier::SessionBusAddress() {
  // A variable that is set but empty counts as unset and falls through to the runtime folder.
  if (const char* env = std::getenv("DBUS_SESSION_BUS_ADDRESS"); env != nullptr && *env != '\0') {
    return env;
  }
  // The bus a user session keeps at a known place; anything else would mean starting one.
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime) {
    const std::string socket = std::string(runtime) + "/bus";
    struct stat info {};
    if (stat(socket.c_str(), &info) == 0 && S_ISSOCK(info.st_mode)) return "unix:path=" + socket;
  }
  return {};
}

DesktopNotifier::DesktopNotifier(std::string appName, std::string busAddress)
    : worker_(std::make_unique<Worker>()) {
  worker_->appName = std::move(appName);
  worker_->address = std::move(busAddress);
}

DesktopNotifier::~DesktopNotifier() {
  {
    // Setting the flag under the mutex keeps the worker from missing it between testing its
    // condition and going to sleep. The join must come before worker_ is freed, since jobs hold a
    // raw pointer to it.
    std::lock_guard lock(worker_->mutex);
    worker_->stopping = true;
  }
  worker_->changed.notify_all();
  if (worker_->thread.joinable()) worker_->thread.join();
}

bool DesktopNotifier::usesBus() const {
  return !worker_->address.empty();
}

void DesktopNotifier::Show(int id, const NotificationRecord& record,
                           const NotificationChannel& channel) {
  if (!usesBus()) {
    LogNotice(record.title, record.text);
    std::lock_guard lock(worker_->mutex);
    worker_->deliveries.push_back({id, record.title, record.text, Way::Log});
    return;
  }
  Worker* worker = worker_.get();
  // The record and the channel are copied into the job because the caller's references may be gone
  // when it runs.
  worker->Post([worker, id, record, channel] {
    const std::uint32_t shown = worker->Notify(record, channel);
    if (shown != 0) {
      worker->shownOnDesktop.push_back(shown);
    } else {
      LogNotice(record.title, record.text);
    }
    // Locked only after the bus call, so Deliveries and further posts are not held up by it.
    std::lock_guard lock(worker->mutex);
    worker->deliveries.push_back(
        {id, record.title, record.text, shown != 0 ? Way::Dbus : Way::Log});
  });
}

void DesktopNotifier::CloseAllShown() {
  if (!usesBus()) return;
  Worker* worker = worker_.get();
  // Queued behind earlier Show jobs, so their notices are closed too. Without a connection nothing
  // was shown, and none is opened just for this.
  worker->Post([worker] {
    if (worker->connection == nullptr) return;
    for (const std::uint32_t id : worker->shownOnDesktop) worker->Close(id);
    worker->shownOnDesktop.clear();
  });
}

std::vector<DesktopNotifier::Delivery> DesktopNotifier::Deliveries(
    std::chrono::milliseconds wait) const {
  std::unique_lock lock(worker_->mutex);
  // With the default wait of zero this returns what is recorded at that moment; a notice still in
  // flight is then absent from the list.
  worker_->changed.wait_for(lock, wait, [&] { return worker_->jobs.empty() && !worker_->busy; });
  return worker_->deliveries;
}

}  // namespace engine
