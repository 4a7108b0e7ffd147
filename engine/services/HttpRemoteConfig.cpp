/*
 * Fetches settings as a JSON object and keeps them in layers: defaults, values fetched but not yet
 * in force, and active values. Fetch collects callbacks in waiting_ and keeps one request under
 * way at a time; Finish closes it and answers them all. Failures known before a request is sent go
 * through later_, so Poll delivers them after Fetch has returned.
 */
#include "engine/services/HttpRemoteConfig.h"

#include <chrono>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"

namespace engine {

namespace {

std::int64_t SystemUnixMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

HttpRemoteConfig::HttpRemoteConfig(HttpClient& http, std::string configUrl, UnixMsClock now)
    : http_(http), configUrl_(std::move(configUrl)), now_(now ? std::move(now) : SystemUnixMs) {}

HttpRemoteConfig::~HttpRemoteConfig() = default;

std::optional<std::map<std::string, std::string>> HttpRemoteConfig::ParseValues(
    std::string_view text) {
  // With exceptions off, malformed text gives a discarded value, which is not an object and so is
  // refused below.
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (!doc.is_object()) return std::nullopt;
  std::map<std::string, std::string> values;
  for (const auto& [key, value] : doc.items()) {
    // The string "abc" is stored without quotes, while 5 becomes "5" and true becomes "true". The
    // replace handler keeps dump from throwing on invalid UTF-8.
    values[key] = value.is_string()
                      ? value.get<std::string>()
                      : value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  }
  return values;
}

void HttpRemoteConfig::SetDefaults(std::map<std::string, std::string> defaults,
                                   std::function<void()> done) {
  defaults_ = std::move(defaults);
  if (done) later_.push_back(std::move(done));
}

void HttpRemoteConfig::Fetch(std::function<void(bool ok)> done) {
  // Joined before the check below, so a call made during a request is answered by that request.
  waiting_.push_back(std::move(done));
  if (requesting_) return;
  status_ = FetchStatus::Pending;
  requesting_ = true;
  if (configUrl_.empty()) {
    lastError_ = "no services address";
    reason_ = FailureReason::Error;
    later_.push_back([this] { Finish(false); });
    return;
  }
  if (throttledUntilMs_ > now_()) {
    // The server asked for quiet; asking again before then would only be refused.
    lastError_ = "throttled";
    reason_ = FailureReason::Throttled;
    later_.push_back([this] { Finish(false); });
    return;
  }
  http_.GetText(
      configUrl_, kTimeoutSeconds,
      [this](const HttpResult& result) {
        const std::int64_t now = now_();
        if (result.status == 429) {
          std::int64_t until = 0;
          const nlohmann::json body = nlohmann::json::parse(result.text, nullptr, false);
          if (body.is_object() && body.contains("throttledUntilMs") &&
              body["throttledUntilMs"].is_number_integer()) {
            until = body["throttledUntilMs"].get<std::int64_t>();
          }
          // Covers both a missing time and one already past. With now at 1000000, a Retry-After of
          // 5 gives 1005000; without one, the default 60 seconds give 1060000.
          if (until <= now) {
            const std::int64_t seconds =
                result.retryAfterSeconds >= 0 ? result.retryAfterSeconds : kDefaultThrottleSeconds;
            until = now + seconds * 1000;
          }
          throttledUntilMs_ = until;
          reason_ = FailureReason::Throttled;
          lastError_ = "throttled";
          Finish(false);
          return;
        }
        std::optional<std::map<std::string, std::string>> values;
        if (result.ok) values = ParseValues(result.text);
        if (!values) {
          reason_ = FailureReason::Error;
          lastError_ = result.ok ? "the configuration is not a JSON object" : result.error;
          Finish(false);
          return;
        }
        // Active values stay in force until Activate; a failed fetch leaves both these and any
        // earlier fetched values alone.
        fetched_ = std::move(values);
        fetchTimeMs_ = now;
        throttledUntilMs_ = 0;
        reason_ = FailureReason::None;
        lastError_.clear();
        Finish(true);
      },
      kMaxReplyBytes);
}

void HttpRemoteConfig::FetchAndActivate(std::function<void(bool activated)> done) {
  // Reports ok rather than Activate's result: when two such calls share a request, the first
  // activates and the second finds nothing new, yet both succeeded.
  Fetch([this, done = std::move(done)](bool ok) {
    if (ok) Activate();
    if (done) done(ok);
  });
}

bool HttpRemoteConfig::Activate() {
  if (!fetched_) return false;
  // Replaces the whole set, so a key missing from the new reply falls back to its default.
  active_ = std::move(*fetched_);
  fetched_.reset();
  return true;
}

std::map<std::string, std::string> HttpRemoteConfig::AllValues() const {
  std::map<std::string, std::string> values = defaults_;
  // Active values win: defaults a=1, b=2 with active b=3 give a=1, b=3.
  for (const auto& [key, value] : active_) values[key] = value;
  return values;
}

void HttpRemoteConfig::Finish(bool ok) {
  // The state is settled and the list swapped out before any callback runs, so a callback may call
  // Fetch again and join a new list without disturbing this loop.
  requesting_ = false;
  status_ = ok ? FetchStatus::Success : FetchStatus::Failure;
  if (!ok) log::Warn("[RemoteConfig] - fetch failed: {}", lastError_);
  std::vector<std::function<void(bool)>> waiting;
  waiting.swap(waiting_);
  for (auto& done : waiting) {
    if (done) done(ok);
  }
}

void HttpRemoteConfig::Poll() {
  std::vector<std::function<void()>> due;
  // Work added by a callback waits for the next Poll instead of growing the vector being walked.
  due.swap(later_);
  for (auto& fn : due) fn();
}

}  // namespace engine
