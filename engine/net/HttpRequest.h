#pragma once

// Value types shared by HttpClient and its callers.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

/// Names one request of an HttpClient. The default value names none.
struct RequestHandle {
  uint64_t id = 0;

  bool valid() const { return id != 0; }
  friend bool operator==(RequestHandle, RequestHandle) = default;
};

/// Outcome of one request, handed to its completion callback exactly once.
struct HttpResult {
  /// True only when the transfer finished and the final status is 2xx.
  bool ok = false;
  /// True when the request was cancelled before its callback ran; `ok` is then false.
  bool cancelled = false;
  /// Final HTTP status, or 0 when no response arrived.
  int status = 0;
  /// Empty when ok; otherwise why not, e.g. "HTTP 404", a timeout, a size limit.
  std::string error;
  /// Response body of GetText (also on an error status, where servers put their reason).
  std::string text;
  /// Response body of GetBytes and GetImage.
  std::vector<uint8_t> body;
  /// Body bytes received; for a download, the bytes written to the file.
  int64_t bytesReceived = 0;
  /// The reply's Retry-After in whole seconds (the delay form), or -1 when it had none.
  int64_t retryAfterSeconds = -1;
};

using HttpCallback = std::function<void(HttpResult)>;

/// Download progress: bytes so far and the expected total, -1 while the total is unknown.
using HttpProgressCallback = std::function<void(int64_t bytesSoFar, int64_t total)>;

struct DownloadOptions {
  /// Limit on the whole transfer, redirects included; zero or less means none.
  double timeoutSeconds = 60.0;
  /// Largest body accepted; negative means no limit. A larger Content-Length fails the
  /// download before any byte is written, and a body without one fails when it passes the limit.
  int64_t maxBytes = -1;
  /// Called on the main thread as data arrives, with non-decreasing byte counts. Reports are
  /// coalesced to at most one per request per Poll. A successful download ends with a report
  /// whose count equals its total (the byte count itself when the server gave no length).
  HttpProgressCallback onProgress;
};

/// How requests choose a proxy. The system proxy is what libcurl reads from the environment
/// (`http_proxy`, `https_proxy`, `no_proxy`).
enum class ProxyMode {
  kSystemExceptLoopback,  ///< system proxy, but loopback hosts are always reached directly
  kSystem,                ///< system proxy for every host
  kNone,                  ///< never a proxy
};

struct HttpClientOptions {
  ProxyMode proxy = ProxyMode::kSystemExceptLoopback;
  /// Sent as User-Agent; empty sends none.
  std::string userAgent = "engine-http/1";
};

}  // namespace engine
