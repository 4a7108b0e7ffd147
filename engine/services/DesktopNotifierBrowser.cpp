#include "engine/core/Log.h"
#include "engine/services/DesktopNotifier.h"

namespace engine {

// The page has no desktop notification service to reach: every notice is logged, at once.
struct DesktopNotifier::Worker {
  std::vector<Delivery> deliveries;
};

std::string DesktopNotifier::SessionBusAddress() {
  return {};
}

DesktopNotifier::DesktopNotifier(std::string /*appName*/, std::string /*busAddress*/)
    : worker_(std::make_unique<Worker>()) {}

DesktopNotifier::~DesktopNotifier() = default;

bool DesktopNotifier::usesBus() const {
  return false;
}

void DesktopNotifier::Show(int id, const NotificationRecord& record,
                           const NotificationChannel& /*channel*/) {
  log::Info("[Notification] {}: {}", record.title, record.text);
  worker_->deliveries.push_back({id, record.title, record.text, Way::Log});
}

void DesktopNotifier::CloseAllShown() {}

std::vector<DesktopNotifier::Delivery> DesktopNotifier::Deliveries(
    std::chrono::milliseconds /*wait*/) const {
  return worker_->deliveries;
}

}  // namespace engine
