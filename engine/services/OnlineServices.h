#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/core/EngineSystem.h"

namespace engine {

class Analytics;
class CloudStorage;
class HttpClient;
class RemoteConfig;

struct OnlineServicesOptions {
  /// The services' base address ("http://127.0.0.1:8080/"); empty: no server, the game plays
  /// on its packaged content (cloud and configuration requests fail at a later frame, and
  /// analytics only go to the local file).
  std::string baseUrl;
  /// The persistent data folder (the analytics file lives there); empty keeps nothing.
  std::filesystem::path dataDir;
  /// Largest size of the analytics file before its oldest half is dropped.
  std::int64_t analyticsFileLimit = 1 << 20;
  /// Analytics batches go out this often, or as soon as this many records wait.
  double analyticsBatchSeconds = 10.0;
  std::size_t analyticsBatchRecords = 50;
};

/// The outside services of one run: one HTTP client and the cloud storage, remote
/// configuration and analytics layers over it, all at one base address. The app makes one
/// and registers it as an engine system (its BeginFrame delivers the HTTP results); the game
/// reaches it through `Current()`. A base address that is not http(s) counts as none (logged).
/// At destruction the unsent analytics get one short try (kept for a later run otherwise).
///
/// Routes under the base address (served by tools/rmserver): "storage/<cloud path>",
/// "config", "analytics" (POST of JSON lines), "ws/<request>", "promote/<file>".
class OnlineServices final : public EngineSystem {
 public:
  explicit OnlineServices(OnlineServicesOptions options);
  ~OnlineServices() override;
  OnlineServices(const OnlineServices&) = delete;
  OnlineServices& operator=(const OnlineServices&) = delete;

  /// The most recently made instance still alive; null when there is none.
  static OnlineServices* Current();

  /// A base address is set.
  bool configured() const;
  /// The base address, ending with '/'; empty when not configured.
  const std::string& baseUrl() const;
  /// baseUrl() + route; empty when not configured.
  std::string UrlOf(std::string_view route) const;

  HttpClient& http();
  CloudStorage& cloudStorage();
  RemoteConfig& remoteConfig();
  Analytics& analytics();

  /// The report's "analytics" section: event name -> count, and "userProperties".
  nlohmann::json AnalyticsReport() const;

  /// Delivers the HTTP results and deferred callbacks, and starts an analytics batch when due.
  void BeginFrame() override;

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
  OnlineServices* previous_ = nullptr;
};

}  // namespace engine
