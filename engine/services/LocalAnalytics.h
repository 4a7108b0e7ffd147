#pragma once

#include <cstdint>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/services/Analytics.h"

namespace engine {

class HttpClient;

/// Analytics kept on this machine first: every event and user property is one JSON line
/// appended to a file ({"t":<Unix ms>,"event":name,"param":p,"value":v} or
/// {"t":..,"property":name,"value":text}); past the size limit the oldest half of the file is
/// dropped. With a server address the lines not yet delivered go out as `POST` batches of JSON
/// lines, paced (a batch every `batchSeconds` or as soon as `batchRecords` wait), one at a time,
/// with growing pauses after failures; a line leaves the unsent list only when the server took
/// its batch, and how far the file was delivered is kept beside it (`<file>.sent`), so lines
/// unsent at exit go out in a later run. Nothing here waits on the network during a frame.
class LocalAnalytics final : public Analytics {
 public:
  struct Options {
    /// Empty: nothing is kept on disk (events are still counted and sent).
    std::filesystem::path file;
    std::int64_t fileLimit = 1 << 20;
    /// Where batches go; empty: nothing is sent.
    std::string postUrl;
    double batchSeconds = 10.0;
    std::size_t batchRecords = 50;
    double firstRetrySeconds = 5.0;
    double maxRetrySeconds = 300.0;
    double sendTimeoutSeconds = 10.0;
  };
  /// Without a file, the most records held for sending.
  static constexpr std::size_t kMaxHeldRecords = 10000;
  /// A batch stops growing at this many bytes (servers refuse large bodies); it always holds
  /// at least one record.
  static constexpr std::size_t kMaxBatchBytes = 256 * 1024;

  using UnixMsClock = std::function<std::int64_t()>;
  /// Seconds on a steady clock (the pacing).
  using SteadyClock = std::function<double()>;

  /// Empty clocks are the system's.
  LocalAnalytics(HttpClient& http, Options options, UnixMsClock unixMs = {},
                 SteadyClock steady = {});
  ~LocalAnalytics() override;
  LocalAnalytics(const LocalAnalytics&) = delete;
  LocalAnalytics& operator=(const LocalAnalytics&) = delete;

  void SetCollectionEnabled(bool enabled) override { enabled_ = enabled; }
  void LogEvent(std::string_view name, std::string_view parameter, std::int64_t value) override;
  void LogEvent(std::string_view name, std::string_view parameter, double value) override;
  void SetUserProperty(std::string_view name, std::string_view value) override;

  /// Once a frame: starts the next batch when one is due.
  void Pump();
  /// At shutdown: sends what is unsent in one batch and waits for it at most `limitSeconds`.
  void FlushForShutdown(double limitSeconds);

  std::size_t unsentCount() const { return unsent_.size(); }
  bool sending() const { return inFlight_ > 0; }
  /// Event name -> times logged this run, and "userProperties": name -> last value.
  nlohmann::json ReportSection() const;

 private:
  void Record(const nlohmann::ordered_json& record);
  void LoadExisting();
  void TrimFile();
  void SaveSentOffset();
  void Send(std::size_t maxRecords);
  void OpenForAppend();

  HttpClient& http_;
  Options options_;
  UnixMsClock unixMs_;
  SteadyClock steady_;
  bool enabled_ = true;
  std::FILE* file_ = nullptr;
  std::int64_t fileBytes_ = 0;
  /// Leading bytes of the file that the server has taken.
  std::int64_t sentBytes_ = 0;
  struct Unsent {
    std::string line;
    /// In the file (a failed write leaves a line in memory only, outside the byte counts).
    bool onDisk = false;
  };
  /// The lines after sentBytes_, in file order; the first inFlight_ are in the batch under way.
  std::deque<Unsent> unsent_;
  std::size_t inFlight_ = 0;
  double lastSendAt_ = 0.0;
  double retryAt_ = 0.0;
  int failures_ = 0;
  std::map<std::string, std::int64_t, std::less<>> counts_;
  std::map<std::string, std::string, std::less<>> properties_;
  /// Held weakly by the batch callbacks, which may outlive this layer inside the client.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace engine
