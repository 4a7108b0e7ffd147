#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace contentserver {

/// The content folder's layout (docs/CONTENT_SERVER.md), shared with `rmcontent publish`.
inline constexpr std::string_view kStorageFolder = "storage";
inline constexpr std::string_view kConfigFile = "config.json";
inline constexpr std::string_view kWebServiceFile = "webservice.json";
inline constexpr std::string_view kPromoteFolder = "promote";
inline constexpr std::string_view kAnalyticsFile = "analytics-received.jsonl";

/// Largest file the server sends (a bundle) and largest body it accepts (an analytics batch).
inline constexpr std::size_t kMaxReplyBytes = 64u << 20;
inline constexpr std::size_t kMaxBodyBytes = 1u << 20;

/// A deliberate fault: the first `times` requests whose route (the path without the leading
/// '/' and the query, e.g. "storage/Android/MapKind/MapKind.json") starts with `path` get it.
struct FaultRule {
  enum class Kind : std::uint8_t { NotFound, Error, Delay, Cutoff, Stall, BadToken, Throttle };
  std::string path;
  Kind kind = Kind::Error;
  int times = -1;  ///< negative: every matching request
  int ms = 0;      ///< delay and stall: how long; throttle: how long until the end (default 60 s)
};

/// Reads a JSON list of rules: {"path": "...", "kind": "notfound|error|delay|cutoff|stall|
/// badtoken|throttle", "times": N, "ms": M}. Nullopt with a one-line reason on a bad list.
std::optional<std::vector<FaultRule>> ParseFaultRules(std::string_view json, std::string& error);

/// One answered request, as the log keeps it.
struct RequestRecord {
  std::string method;
  std::string route;  ///< as sent, still percent-encoded, without the query
  int status = 0;
  std::size_t bytes = 0;  ///< body bytes sent (half the file for a cutoff or a stall)
};

/// The project's content server: serves a content folder (as `rmcontent publish` writes it) on
/// 127.0.0.1 over HTTP, with the routes of docs/CONTENT_SERVER.md. Files are read when asked
/// for, so a folder published again while the server runs is served at once.
///
/// Every member may be called from any thread. Requests are answered on the server's own
/// threads; a test starts it, points a client at baseUrl() and reads the log afterwards:
///
///     contentserver::ContentServer server;
///     ASSERT_EQ(server.Start({.root = folder}), "");
///     client.GetText(server.baseUrl() + "config", ...);
class ContentServer final {
 public:
  struct Options {
    std::filesystem::path root = {};
    int port = 0;                        ///< 0: any free port
    std::filesystem::path logFile = {};  ///< empty: the log stays in memory only
  };

  ContentServer();
  /// Stops the server.
  ~ContentServer();
  ContentServer(const ContentServer&) = delete;
  ContentServer& operator=(const ContentServer&) = delete;

  /// Starts serving; returns once requests are accepted. An empty text on success, else why
  /// not (the root is not a folder, the port is taken, the log file cannot be opened, already
  /// started).
  std::string Start(const Options& options);
  /// Stops accepting, wakes delayed and stalled answers (their connections close) and waits
  /// for the server's threads. Safe to call twice; a stopped server may be started again.
  void Stop();

  /// The port served, 0 when not started.
  int port() const;
  /// "http://127.0.0.1:PORT/", empty when not started.
  std::string baseUrl() const;

  /// Replaces the fault rules (and their counts of uses) at once.
  void SetFaults(std::vector<FaultRule> rules);

  /// Every request answered so far, in the order the answers began.
  std::vector<RequestRecord> RequestLog() const;
  /// The analytics records received, one JSON text per record, in arrival order.
  std::vector<std::string> AnalyticsRecords() const;
  /// How many records arrived per event name (the record's "event" member, else its "name").
  std::map<std::string, int> AnalyticsCounts() const;

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace contentserver
