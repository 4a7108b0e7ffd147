/*
 * Decides which cloud storage downloads use and keeps the once-per-run warning about unreachable
 * services. A store handed in by tests wins over the one of the current online services, and each
 * call looks the services up again, so nothing goes stale when they change.
 */
#include "game/services/MMCloud.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/OnlineServices.h"
#include "engine/services/RemoteConfig.h"

namespace ZOLT::MARBLE {

namespace {
engine::CloudStorage*& Override() {
  static engine::CloudStorage* storage = nullptr;
  return storage;
}
bool& Reported() {
  static bool reported = false;
  return reported;
}
}  // namespace

engine::CloudStorage* MMCloud::Storage() {
  // Checked first, so a test store counts as reachable even with no services configured.
  if (Override()) return Override();
  engine::OnlineServices* services = engine::OnlineServices::Current();
  return services && services->configured() ? &services->cloudStorage() : nullptr;
}

double MMCloud::Now() {
  return engine::Engine::HasCurrent() ? engine::Engine::Current().clock().realtimeSinceStartup()
                                      : 0.0;
}

bool MMCloud::ConfigurationPending() {
  engine::OnlineServices* services = engine::OnlineServices::Current();
  return services && services->configured() &&
         services->remoteConfig().lastFetchStatus() == engine::RemoteConfig::FetchStatus::Pending;
}

void MMCloud::ReportUnreachable(const std::string& why) {
  if (Reported()) return;
  // Stays set until UseForTests clears it; later reasons are dropped.
  Reported() = true;
  engine::log::Warn("Online services unreachable: {}; the game goes on with the content it has",
                    why);
}

void MMCloud::UseForTests(engine::CloudStorage* storage) {
  Override() = storage;
  Reported() = false;
}

}  // namespace ZOLT::MARBLE
