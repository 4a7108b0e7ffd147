#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/RemoteConfig.h"

namespace engine {

class HttpClient;

/// Remote configuration served over HTTP: `GET <config address>` answers a JSON object, key to
/// value. A 429 reply throttles: its body's "throttledUntilMs", else now plus its Retry-After,
/// else now plus kDefaultThrottleSeconds; until then a fetch fails as throttled without asking
/// the server again. Without an address every fetch fails at a later frame ("no services
/// address"). Callbacks run inside Poll, which OnlineServices calls at the start of each frame.
class HttpRemoteConfig final : public RemoteConfig {
 public:
  using UnixMsClock = std::function<std::int64_t()>;

  static constexpr double kTimeoutSeconds = 30.0;
  /// The configuration is a handful of keys; a larger reply is not one.
  static constexpr std::int64_t kMaxReplyBytes = 1 << 20;
  static constexpr std::int64_t kDefaultThrottleSeconds = 60;

  /// `configUrl` empty: no server. `now` gives Unix milliseconds (the system clock when empty).
  HttpRemoteConfig(HttpClient& http, std::string configUrl, UnixMsClock now = {});
  ~HttpRemoteConfig() override;

  void SetDefaults(std::map<std::string, std::string> defaults,
                   std::function<void()> done) override;
  void Fetch(std::function<void(bool ok)> done) override;
  void FetchAndActivate(std::function<void(bool activated)> done) override;
  /// Makes the last fetched values the active ones; false when there was nothing new.
  bool Activate();

  std::map<std::string, std::string> AllValues() const override;
  FetchStatus lastFetchStatus() const override { return status_; }
  FailureReason lastFailureReason() const override { return reason_; }
  std::int64_t throttledEndTimeMs() const override { return throttledUntilMs_; }
  std::int64_t fetchTimeMs() const override { return fetchTimeMs_; }
  /// Why the last fetch failed ("HTTP 500", "no services address", ...); empty otherwise.
  const std::string& lastError() const { return lastError_; }

  /// Runs the callbacks that were deferred to this frame.
  void Poll();

  /// The values of a configuration reply (a JSON object; strings as their text, other values
  /// as their JSON text), or nothing when the text is not one.
  static std::optional<std::map<std::string, std::string>> ParseValues(std::string_view text);

 private:
  void Finish(bool ok);

  HttpClient& http_;
  std::string configUrl_;
  UnixMsClock now_;
  std::map<std::string, std::string> defaults_;
  std::map<std::string, std::string> active_;
  std::optional<std::map<std::string, std::string>> fetched_;
  FetchStatus status_ = FetchStatus::None;
  FailureReason reason_ = FailureReason::None;
  std::int64_t throttledUntilMs_ = 0;
  std::int64_t fetchTimeMs_ = 0;
  std::string lastError_;
  bool requesting_ = false;
  /// Callbacks of the fetch under way; one request serves every fetch asked for meanwhile.
  std::vector<std::function<void(bool)>> waiting_;
  std::vector<std::function<void()>> later_;
};

}  // namespace engine
