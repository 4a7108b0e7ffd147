#pragma once

// What HttpClient hands its requests to: libcurl on a worker thread (HttpClientCurl.cpp) or
// the browser's fetch (HttpClientFetch.cpp); the build takes the one of its target.

#include <spdlog/spdlog.h>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/net/HttpRequest.h"

namespace engine {

enum class RequestKind { kText, kBytes, kImage, kDownload, kPost };

class HttpTransport {
 public:
  virtual ~HttpTransport() = default;
  /// Starts a request; a non-empty `immediateError` fails it at the next Poll instead.
  virtual RequestHandle Submit(RequestKind kind, const std::string& url, double timeoutSeconds,
                               HttpCallback callback, DownloadOptions download,
                               std::filesystem::path path, std::string postBody,
                               std::string contentType, std::string immediateError) = 0;
  virtual bool Cancel(RequestHandle handle) = 0;
  virtual void Poll() = 0;
  virtual std::size_t pendingCount() const = 0;
  virtual bool IsPending(RequestHandle handle) const = 0;
};

std::unique_ptr<HttpTransport> MakeHttpTransport(HttpClientOptions options);

inline bool Is2xx(long status) {
  return status >= 200 && status <= 299;
}

/// Seconds as the error texts write them ("30", "0.5").
std::string FormatSeconds(double seconds);

/// Runs a request's callback; what it throws is logged, and the other callbacks go on.
template <typename F>
void RunCallbackGuarded(const char* what, uint64_t id, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    spdlog::error("HttpClient: {} callback of request {} threw: {}", what, id, e.what());
  } catch (...) {
    spdlog::error("HttpClient: {} callback of request {} threw a non-standard exception", what, id);
  }
}

}  // namespace engine
