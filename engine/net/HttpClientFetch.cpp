// The browser's HTTP client: the page's fetch (through emscripten's fetch library) runs the
// requests, and their answers wait in a list for the next Poll, as the worker's do natively.
#include <emscripten/fetch.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/net/HttpClient.h"
#include "engine/net/HttpTransport.h"

// web/library.js: 1 when the page's URL parser reads `text` as an http(s) address with a
// host and no name or password (or, with `loopback`, as an address of a loopback host).
extern "C" int rollamarble_check_url(const char* text, int loopback);

namespace engine {
namespace {

// The Retry-After of the raw response headers in whole seconds, or -1.
int64_t RetryAfterSeconds(emscripten_fetch_t* fetch) {
  // Walks the header text line by line and compares the first 12 characters, the length of
  // "retry-after:", without regard to case.
  const size_t length = emscripten_fetch_get_response_headers_length(fetch);
  // One character more than the reported length leaves room for the terminating zero the fetch
  // library writes.
  std::string headers(length + 1, '\0');
  emscripten_fetch_get_response_headers(fetch, headers.data(), headers.size());
  std::istringstream lines(headers);
  for (std::string line; std::getline(lines, line);) {
    if (line.size() < 12) continue;
    std::string name = line.substr(0, 12);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (name != "retry-after:") continue;
    std::string_view value(line);
    value.remove_prefix(12);
    while (!value.empty() && std::isspace(static_cast<unsigned char>(value.front()))) {
      value.remove_prefix(1);
    }
    // std::getline removes the "\n" but leaves a "\r" at the end of the line, which would make the
    // whole-value test below fail.
    while (!value.empty() && std::isspace(static_cast<unsigned char>(value.back()))) {
      value.remove_suffix(1);
    }
    int64_t seconds = -1;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), seconds);
    // "120" gives 120. A date does not parse as a whole number, so the search goes on and ends at
    // -1.
    if (ec == std::errc() && end == value.data() + value.size() && seconds >= 0) return seconds;
  }
  return -1;
}

}  // namespace

// Implements the transport without a worker or locks. Submit starts a browser fetch, whose static
// callbacks store progress and results in the request's Pending record and queue its id. Poll
// works through those ids and runs the user's callbacks, so these never run from within a fetch
// callback.
class FetchTransport final : public HttpTransport {
 public:
  explicit FetchTransport(HttpClientOptions options) : options_(std::move(options)) {}

  ~FetchTransport() override {
    for (auto& [id, pending] : pending_) {
      if (pending->fetch != nullptr) emscripten_fetch_close(pending->fetch);
    }
  }

  RequestHandle Submit(RequestKind kind, const std::string& url, double timeoutSeconds,
                       HttpCallback callback, DownloadOptions download, std::filesystem::path path,
                       std::string postBody, std::string contentType,
                       std::string immediateError) override {
    const uint64_t id = nextId_++;
    auto owned = std::make_unique<Pending>();
    // The record sits behind a unique_ptr, so this reference, and the pointer handed to the fetch
    // as userData, stay valid when the map grows.
    Pending& pending = *owned;
    pending.owner = this;
    pending.id = id;
    pending.kind = kind;
    pending.callback = std::move(callback);
    pending.onProgress = std::move(download.onProgress);
    pending.path = std::move(path);
    pending.maxBytes = download.maxBytes;
    pending.timeoutSeconds = timeoutSeconds;
    pending.body = std::move(postBody);
    pending_.emplace(id, std::move(owned));

    if (kind == RequestKind::kPost && contentType.find_first_of("\r\n") != std::string::npos) {
      immediateError = "content type with a line break refused";
    }
    if (kind == RequestKind::kDownload && immediateError.empty() &&
        (pending.path.empty() || !pending.path.has_filename())) {
      immediateError = "download path '" + pending.path.string() + "' names no file";
    }
    // Checked here because a browser would resolve a relative address against the page, while the
    // contract accepts absolute http and https addresses.
    if (immediateError.empty() && !IsHttpUrl(url)) {
      immediateError = "'" + url + "' is not an http or https address";
    }
    // No fetch is started. The error is queued as a finished result, so the callback still waits
    // for Poll.
    if (!immediateError.empty()) {
      HttpResult result;
      result.error = std::move(immediateError);
      Done(pending, std::move(result));
      return RequestHandle{id};
    }

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, kind == RequestKind::kPost ? "POST" : "GET");
    // The whole reply is collected in memory, so the size limit is applied in OnFinished, after
    // the data has arrived.
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.userData = &pending;
    attr.onsuccess = &FetchTransport::OnFinished;
    attr.onerror = &FetchTransport::OnFinished;
    if (pending.onProgress) attr.onprogress = &FetchTransport::OnProgress;
    if (timeoutSeconds > 0) {
      // At least 1 ms, because 0 stands for no timeout: 0.0004 s is 0.4 ms and would be cut to 0.
      attr.timeoutMSecs = static_cast<unsigned long>(std::max(1.0, timeoutSeconds * 1000.0));
    }
    // The browser sends its own User-Agent and refuses to have it replaced.
    if (kind == RequestKind::kImage) {
      // The fetch library wants names and values in turn, closed by a null pointer. The strings
      // are kept in Pending so the pointers outlast this function.
      pending.headers = {"Accept", "image/*"};
    } else if (kind == RequestKind::kPost) {
      pending.headers = {"Content-Type", std::move(contentType)};
      attr.requestData = pending.body.data();
      attr.requestDataSize = pending.body.size();
    }
    // Pointers are taken once the list is complete, because growing a vector of strings can move
    // their characters.
    for (const std::string& h : pending.headers) pending.headerPointers.push_back(h.c_str());
    pending.headerPointers.push_back(nullptr);
    attr.requestHeaders = pending.headerPointers.data();
    pending.fetch = emscripten_fetch(&attr, url.c_str());
    return RequestHandle{id};
  }

  // A request still in flight gets its cancelled result here. If the answer has already arrived,
  // fetch is null and the id is already queued; then the flag alone is set and Poll replaces the
  // result.
  bool Cancel(RequestHandle handle) override {
    const auto it = pending_.find(handle.id);
    if (it == pending_.end()) return false;
    Pending& pending = *it->second;
    if (!pending.cancelled) {
      pending.cancelled = true;
      if (pending.fetch != nullptr) {
        emscripten_fetch_close(pending.fetch);
        pending.fetch = nullptr;
        HttpResult result;
        result.cancelled = true;
        result.error = "cancelled";
        Done(pending, std::move(result));
      }
    }
    return true;
  }

  // Progress goes first and completions second, so the last progress report of a request comes
  // before its completion callback. A nested call returns at once, since it could complete a
  // request whose progress callback is still running.
  void Poll() override {
    if (polling_) return;
    polling_ = true;
    std::vector<uint64_t> progressed;
    progressed.swap(progressed_);
    for (const uint64_t id : progressed) {
      const auto it = pending_.find(id);
      if (it == pending_.end() || it->second->cancelled || !it->second->onProgress) continue;
      Pending& pending = *it->second;
      // Cleared before the callback so that later data can queue the id again.
      pending.progressQueued = false;
      RunCallbackGuarded("progress", id,
                         [&] { pending.onProgress(pending.bytesSoFar, pending.total); });
    }
    std::vector<uint64_t> finished;
    // Swapped into a local list because a callback may submit a request that fails at once, which
    // appends to finished_ while this loop is running.
    finished.swap(finished_);
    for (const uint64_t id : finished) {
      const auto it = pending_.find(id);
      if (it == pending_.end()) continue;
      // Removed from the map before the callback, so the request no longer counts as pending
      // inside it, while the local pointer keeps the callback alive.
      std::unique_ptr<Pending> pending = std::move(it->second);
      pending_.erase(it);
      HttpResult result = std::move(pending->result);
      // The answer came before the cancel, so its status and body are thrown away and the caller
      // sees a plain cancelled result.
      if (pending->cancelled && !result.cancelled) {
        result = HttpResult{};
        result.cancelled = true;
        result.error = "cancelled";
      }
      if (pending->callback) {
        RunCallbackGuarded("completion", id, [&] { pending->callback(std::move(result)); });
      }
    }
    polling_ = false;
  }

  std::size_t pendingCount() const override { return pending_.size(); }
  bool IsPending(RequestHandle handle) const override { return pending_.contains(handle.id); }

 private:
  struct Pending {
    // The fetch callbacks are static functions and get just this record through userData; owner
    // leads them back to the transport's queues.
    FetchTransport* owner = nullptr;
    uint64_t id = 0;
    RequestKind kind = RequestKind::kText;
    HttpCallback callback;
    HttpProgressCallback onProgress;
    std::filesystem::path path;
    int64_t maxBytes = -1;
    double timeoutSeconds = 0.0;
    std::string body;
    std::vector<std::string> headers;
    std::vector<const char*> headerPointers;
    // Null before the fetch starts and again once its answer has arrived, which is how Cancel
    // tells whether there is something to close.
    emscripten_fetch_t* fetch = nullptr;
    bool cancelled = false;
    bool progressQueued = false;
    int64_t bytesSoFar = 0;
    int64_t total = -1;
    HttpResult result;
  };

  // Stores the result and queues the id. The record must still be in pending_, where Poll looks it
  // up.
  void Done(Pending& pending, HttpResult result) {
    pending.result = std::move(result);
    finished_.push_back(pending.id);
  }

  static void OnProgress(emscripten_fetch_t* fetch) {
    auto& pending = *static_cast<Pending*>(fetch->userData);
    pending.bytesSoFar = static_cast<int64_t>(fetch->dataOffset + fetch->numBytes);
    // totalBytes is 0 when the length is unknown, which callers see as -1.
    pending.total = fetch->totalBytes > 0 ? static_cast<int64_t>(fetch->totalBytes) : -1;
    // One queue entry per request is enough: further events before the next Poll just update the
    // numbers, and the callback gets the latest.
    if (!pending.progressQueued) {
      pending.progressQueued = true;
      pending.owner->progressed_.push_back(pending.id);
    }
  }

  // Handles success and error alike, since an HTTP error status arrives through onerror but may
  // still carry a body and headers. Everything needed is copied out before the fetch is closed,
  // which frees its data.
  static void OnFinished(emscripten_fetch_t* fetch) {
    auto& pending = *static_cast<Pending*>(fetch->userData);
    pending.fetch = nullptr;
    HttpResult result;
    result.status = fetch->status;
    result.retryAfterSeconds = RetryAfterSeconds(fetch);
    const auto* data = reinterpret_cast<const uint8_t*>(fetch->data);
    const auto size = static_cast<int64_t>(fetch->numBytes);
    const bool download = pending.kind == RequestKind::kDownload;
    // Status 0 means that no HTTP response came. The browser does not say why, so with a timeout
    // set and readyState 4, meaning done, the message names both possible causes.
    if (fetch->status == 0) {
      result.error = fetch->readyState == 4 && pending.timeoutSeconds > 0
                         ? "timeout or network failure: no complete response within " +
                               FormatSeconds(pending.timeoutSeconds) + " s"
                         : "network failure";
    } else if ((!download || Is2xx(fetch->status)) && pending.maxBytes >= 0 &&
               size > pending.maxBytes) {
      result.error = std::string(download ? "download" : "reply") + " of " + std::to_string(size) +
                     " bytes exceeds the size limit of " + std::to_string(pending.maxBytes) +
                     " bytes";
    } else if (!Is2xx(fetch->status)) {
      result.error = "HTTP " + std::to_string(fetch->status);
    }
    if (download) {
      // Writing is attempted only when no earlier check failed, so an error page never replaces
      // the file at path.
      if (result.error.empty()) result.error = WriteDownload(pending.path, data, size);
      if (result.error.empty()) result.bytesReceived = size;
    } else {
      result.bytesReceived = size;
      if (pending.kind == RequestKind::kText || pending.kind == RequestKind::kPost) {
        result.text.assign(reinterpret_cast<const char*>(data), static_cast<size_t>(size));
      } else if (result.error.empty() || fetch->status != 0) {
        result.body.assign(data, data + size);
      }
    }
    result.ok = result.error.empty();
    emscripten_fetch_close(fetch);
    // Reports a full count once more, with the actual size as the total, so a progress display
    // ends at its maximum even if the length was never announced.
    if (result.ok && pending.onProgress) {
      pending.bytesSoFar = size;
      pending.total = size;
      if (!pending.progressQueued) {
        pending.progressQueued = true;
        pending.owner->progressed_.push_back(pending.id);
      }
    }
    pending.owner->Done(pending, std::move(result));
  }

  // Written beside the file first, then moved over it, so a reader never sees half a file.
  static std::string WriteDownload(const std::filesystem::path& path, const uint8_t* data,
                                   int64_t size) {
    std::filesystem::path part = path;
    part += ".part";
    std::error_code ec;
    // A failure here is not reported separately; the fopen that follows then fails and gives the
    // error.
    if (!path.parent_path().empty()) std::filesystem::create_directories(path.parent_path(), ec);
    std::FILE* file = std::fopen(part.c_str(), "wb");
    if (file == nullptr) return "cannot open '" + part.string() + "' for writing";
    const bool written =
        std::fwrite(data, 1, static_cast<size_t>(size), file) == static_cast<size_t>(size);
    // Closing flushes the buffered rest, so its outcome counts as part of the write.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
      std::filesystem::remove(part, ec);
      return "cannot write '" + part.string() + "'";
    }
    std::filesystem::rename(part, path, ec);
    if (ec) {
      std::filesystem::remove(part, ec);
      return "cannot move the download into place at '" + path.string() + "'";
    }
    return {};
  }

  const HttpClientOptions options_;
  std::unordered_map<uint64_t, std::unique_ptr<Pending>> pending_;
  // Both queues hold ids and not pointers, so an entry whose request has left pending_ is simply
  // skipped by Poll.
  std::vector<uint64_t> finished_;
  std::vector<uint64_t> progressed_;
  uint64_t nextId_ = 1;
  bool polling_ = false;
};

// Control characters and spaces are refused before asking the page, because browser URL parsers
// strip or escape some of them and would accept the address.
bool IsHttpUrl(const std::string& url) {
  if (url.empty() || std::any_of(url.begin(), url.end(), [](char c) {
        return static_cast<unsigned char>(c) <= ' ' || c == 0x7f;
      })) {
    return false;
  }
  return rollamarble_check_url(url.c_str(), 0) != 0;
}

bool IsLoopbackUrl(const std::string& url) {
  return rollamarble_check_url(url.c_str(), 1) != 0;
}

// HttpClient's constructor gets its transport from this function. The curl file defines it too, so
// a build links just one of the two.
std::unique_ptr<HttpTransport> MakeHttpTransport(HttpClientOptions options) {
  return std::make_unique<FetchTransport>(std::move(options));
}

}  // namespace engine
