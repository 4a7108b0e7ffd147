#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/net/HttpRequest.h"

namespace engine {

class HttpTransport;

/// Web requests for the game: HTTP(S) GETs and text POSTs run by libcurl on one worker thread
/// (HttpClientCurl.cpp), or by the browser's fetch in the WebAssembly build
/// (HttpClientFetch.cpp), with results handed back to the thread that calls Poll (the main
/// thread, once at the start of each frame).
///
/// Contract:
/// - All methods are called from that one thread. Callbacks only ever run inside Poll, never
///   inside the call that started the request, so a callback may start or cancel requests.
/// - Every request's completion callback runs exactly once, unless the client is destroyed
///   first. Nothing throws: bad URLs, network failures, error statuses and limits all arrive
///   as an HttpResult with ok=false and a readable `error`. An exception thrown by a callback
///   is caught and logged, and Poll goes on with the other callbacks.
/// - Redirects are followed (at most 5); only http and https are allowed, also for redirects.
class HttpClient final {
 public:
  explicit HttpClient(HttpClientOptions options = {});
  /// Aborts outstanding requests without running their callbacks, removes their partial
  /// files, and joins the worker.
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  /// GET whose body arrives in HttpResult::text. `timeoutSeconds` <= 0 means no limit. A reply
  /// body (error pages too) larger than `maxBytes` fails with an error naming the limit;
  /// negative means no limit.
  RequestHandle GetText(const std::string& url, double timeoutSeconds, HttpCallback callback,
                        std::int64_t maxBytes = -1);
  /// GET whose body arrives in HttpResult::body; `maxBytes` as for GetText.
  RequestHandle GetBytes(const std::string& url, double timeoutSeconds, HttpCallback callback,
                         std::int64_t maxBytes = -1);
  /// POST of `body` sent as `contentType` (a type with a CR or LF in it is refused); the reply
  /// arrives in HttpResult::text, limited by `maxBytes` as for GetText.
  RequestHandle PostText(const std::string& url, std::string body, const std::string& contentType,
                         double timeoutSeconds, HttpCallback callback, std::int64_t maxBytes = -1);
  /// GET of an encoded image (asks for image/*); the bytes arrive in HttpResult::body
  /// undecoded, since decoding belongs to the renderer.
  RequestHandle GetImage(const std::string& url, double timeoutSeconds, HttpCallback callback);

  /// GET streamed into `path + ".part"`, renamed to `path` (replacing any file there) just
  /// before a successful callback; on failure, cancellation or the size limit the partial file
  /// is removed and `path` is left as it was. Missing parent folders are created. Two
  /// downloads to the same path at once are not supported.
  RequestHandle DownloadToFile(const std::string& url, const std::filesystem::path& path,
                               DownloadOptions options, HttpCallback callback);

  /// A request that never goes out: its callback runs at a later Poll with ok=false and
  /// `error`, and it can be cancelled like any other (services without an address use it).
  RequestHandle FailLater(std::string error, HttpCallback callback);

  /// Cancels a request whose callback has not run yet: its transfer is aborted and its
  /// callback runs once, at a later Poll, with cancelled=true (even when the transfer had
  /// already finished in the background). Returns false for a request that is unknown or
  /// already completed.
  bool Cancel(RequestHandle handle);

  /// Runs the progress and completion callbacks that are ready, in the order the worker
  /// produced them.
  void Poll();

  /// Requests whose completion callback has not run yet.
  std::size_t pendingCount() const;
  bool IsPending(RequestHandle handle) const;

 private:
  std::unique_ptr<HttpTransport> impl_;
};

/// Whether `url` is an absolute http:// or https:// address with a host, and nothing else (no
/// spaces or control characters, no name or password before the host).
bool IsHttpUrl(const std::string& url);

/// Whether the address's host is a loopback name or address (localhost, 127.x.x.x, [::1]).
bool IsLoopbackUrl(const std::string& url);

}  // namespace engine
