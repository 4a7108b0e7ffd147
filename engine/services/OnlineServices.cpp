/*
 * Builds one HTTP client with the cloud storage, remote configuration and analytics layers on top,
 * and hands out references to them. The base address is normalised once, and the layers' own
 * addresses are derived from it, staying unset when there is none. A global pointer tracks the
 * current instance: the constructor takes it over and the destructor hands it back. BeginFrame
 * moves everything forward and has to be called regularly for results to arrive.
 */
#include "engine/services/OnlineServices.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/services/HttpCloudStorage.h"
#include "engine/services/HttpRemoteConfig.h"
#include "engine/services/LocalAnalytics.h"

namespace engine {

namespace {

OnlineServices* g_current = nullptr;

/// Analytics lines still unsent at exit wait for a later run after this long.
constexpr double kShutdownSendSeconds = 1.0;

// The trailing slash lets routes be appended as they are: a base ending in "api" plus "config"
// gives "api/config", not "apiconfig".
std::string Normalised(std::string url) {
  if (url.empty()) return url;
  if (!IsHttpUrl(url)) {
    log::Error("[OnlineServices] - '{}' is not an http:// or https:// address; no services", url);
    return {};
  }
  if (url.back() != '/') url += '/';
  return url;
}

LocalAnalytics::Options AnalyticsOptions(const OnlineServicesOptions& options,
                                         const std::string& base) {
  LocalAnalytics::Options analytics;
  if (!options.dataDir.empty()) analytics.file = options.dataDir / "analytics.jsonl";
  analytics.fileLimit = options.analyticsFileLimit;
  if (!base.empty()) analytics.postUrl = base + "analytics";
  analytics.batchSeconds = options.analyticsBatchSeconds;
  analytics.batchRecords = options.analyticsBatchRecords;
  return analytics;
}

}  // namespace

class OnlineServices::Impl {
 public:
  explicit Impl(OnlineServicesOptions&& options)
      : base(Normalised(options.baseUrl)),
        storage(http, base.empty() ? std::string() : base + "storage/"),
        config(http, base.empty() ? std::string() : base + "config"),
        analytics(http, AnalyticsOptions(options, base)) {}

  // Declared first, so it goes last: the layers hand their callbacks to it.
  HttpClient http;
  // Must stay declared before the layers: members are built in declaration order, and their
  // initialisers read it.
  std::string base;
  HttpCloudStorage storage;
  HttpRemoteConfig config;
  LocalAnalytics analytics;
};

OnlineServices::OnlineServices(OnlineServicesOptions options)
    : impl_(std::make_unique<Impl>(std::move(options))), previous_(g_current) {
  g_current = this;
}

OnlineServices::~OnlineServices() {
  // Runs while the client and the layers still exist; impl_ is only destroyed after this body.
  impl_->analytics.FlushForShutdown(kShutdownSendSeconds);
  if (g_current == this) g_current = previous_;
}

OnlineServices* OnlineServices::Current() {
  return g_current;
}

bool OnlineServices::configured() const {
  return !impl_->base.empty();
}

const std::string& OnlineServices::baseUrl() const {
  return impl_->base;
}

std::string OnlineServices::UrlOf(std::string_view route) const {
  if (impl_->base.empty()) return {};
  return impl_->base + std::string(route);
}

HttpClient& OnlineServices::http() {
  return impl_->http;
}

CloudStorage& OnlineServices::cloudStorage() {
  return impl_->storage;
}

RemoteConfig& OnlineServices::remoteConfig() {
  return impl_->config;
}

Analytics& OnlineServices::analytics() {
  return impl_->analytics;
}

nlohmann::json OnlineServices::AnalyticsReport() const {
  return impl_->analytics.ReportSection();
}

void OnlineServices::BeginFrame() {
  // The client goes first, so what its results change is seen by the two layers below in the same
  // frame.
  impl_->http.Poll();
  impl_->config.Poll();
  impl_->analytics.Pump();
}

}  // namespace engine
