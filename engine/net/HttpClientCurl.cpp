/*
 * Runs requests through libcurl's multi interface on one worker thread and hands their results to
 * the thread that polls. Submit records the callback in pending_ and queues a RequestSpec. The
 * worker turns that into a Transfer, drives it, and puts progress and completion events in
 * outbound_. Poll takes those events and runs the callbacks. Four containers and a stop flag cross
 * between the threads under mutex_, while callbacks stay on the polling side and curl transfers on
 * the worker's. The URL checks stand apart from this and use curl's own parser.
 */
#include <curl/curl.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <sstream>
#include <string_view>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/net/HttpClient.h"
#include "engine/net/HttpTransport.h"

namespace engine {
namespace {

constexpr long kMaxRedirects = 5;

// What the worker needs to run one request; no user callbacks cross to the worker.
struct RequestSpec {
  uint64_t id = 0;
  RequestKind kind = RequestKind::kText;
  std::string url;
  double timeoutSeconds = 0.0;
  // Negative means no limit. Zero is a real limit that refuses the first byte of a body.
  int64_t maxBytes = -1;
  std::filesystem::path partPath;
  // The progress function itself stays in Pending; this flag just tells the worker whether reports
  // are worth queueing.
  bool wantsProgress = false;
  std::string postBody;
  std::string contentType;
};

// Worker -> main thread.
struct Event {
  // A kProgress event uses bytesSoFar and total, a kDone event uses result. Code that posts a
  // completion relies on kDone being the default type.
  enum class Type { kProgress, kDone };
  Type type = Type::kDone;
  uint64_t id = 0;
  int64_t bytesSoFar = 0;
  int64_t total = -1;
  HttpResult result;
};

// The size test comes first because std::equal reads as many characters from text as prefix has.
// The casts matter because std::tolower is undefined for negative char values.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) ==
                  std::tolower(static_cast<unsigned char>(b));
         });
}

// Returns a view into the same characters, so it must not outlive them. A bare "\r\n" becomes
// empty, which is how OnHeader recognises the end of the headers.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

}  // namespace

bool IsHttpUrl(const std::string& url) {
  // The cast keeps bytes of 0x80 and above out of the control range: with a signed char, 0xE9
  // would be -23 and count as less than a space.
  if (url.empty() || std::any_of(url.begin(), url.end(), [](char c) {
        return static_cast<unsigned char>(c) <= ' ' || c == 0x7f;
      })) {
    return false;
  }
  CURLU* parsed = curl_url();
  if (parsed == nullptr) return false;
  bool ok = false;
  // These start as null so that the curl_free calls below work whichever part of the condition
  // failed; curl_free ignores null.
  char* scheme = nullptr;
  char* host = nullptr;
  char* user = nullptr;
  // With flags 0 the parser demands a scheme, so "example/path" fails here and is not guessed to
  // be http.
  if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
      curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
      curl_url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK) {
    const std::string_view s(scheme);
    // A name and password in the address would travel and be logged in the clear.
    const bool credentials = curl_url_get(parsed, CURLUPART_USER, &user, 0) == CURLUE_OK;
    ok = (s == "http" || s == "https") && host[0] != '\0' && !credentials;
  }
  curl_free(scheme);
  curl_free(host);
  curl_free(user);
  curl_url_cleanup(parsed);
  return ok;
}

// Decides whether a request may skip the system proxy, so it is more lenient than IsHttpUrl: a
// missing scheme is guessed and schemes unknown to curl are accepted. An address that cannot be
// parsed counts as not loopback.
bool IsLoopbackUrl(const std::string& url) {
  CURLU* parsed = curl_url();
  if (parsed == nullptr) return false;
  bool loopback = false;
  char* rawHost = nullptr;
  if (curl_url_set(parsed, CURLUPART_URL, url.c_str(),
                   CURLU_GUESS_SCHEME | CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK &&
      curl_url_get(parsed, CURLUPART_HOST, &rawHost, 0) == CURLUE_OK && rawHost != nullptr) {
    std::string host(rawHost);
    curl_free(rawHost);
    std::transform(host.begin(), host.end(), host.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const bool numeric127 =
        host.starts_with("127.") && host.find_first_not_of("0123456789.") == std::string::npos;
    loopback = numeric127 || host == "localhost" || host.ends_with(".localhost") || host == "[::1]";
  }
  curl_url_cleanup(parsed);
  return loopback;
}

namespace {

// libcurl's global state is set up once per process and never torn down, so clients may come
// and go freely.
void InitCurlOnce() {
  // Initialising a static local runs the lambda once, even when clients are constructed on several
  // threads at the same time.
  [[maybe_unused]] static const bool initialised = [] {
    const CURLcode code = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (code != CURLE_OK) {
      spdlog::error("HttpClient: curl_global_init failed: {}", curl_easy_strerror(code));
    }
    return code == CURLE_OK;
  }();
}

}  // namespace

class CurlTransport final : public HttpTransport {
 public:
  explicit CurlTransport(HttpClientOptions options) : options_(std::move(options)) {
    InitCurlOnce();
    multi_ = curl_multi_init();
    if (multi_ == nullptr) {
      spdlog::error("HttpClient: curl_multi_init failed; every request will fail");
      return;
    }
    // Started last, in the constructor body, when the members the worker uses, including the mutex
    // declared further down, are already constructed and multi_ is set.
    worker_ = std::thread([this] { RunWorker(); });
  }

  // The order matters: raise the flag, wake the worker out of curl_multi_poll, and join it before
  // touching anything else. On its way out the worker removes its easy handles from multi_, which
  // has to happen before curl_multi_cleanup.
  ~CurlTransport() override {
    if (worker_.joinable()) {
      {
        std::lock_guard lock(mutex_);
        stopping_ = true;
      }
      curl_multi_wakeup(multi_);
      worker_.join();
    }
    // Downloads that finished but were never delivered must not leave their part files.
    for (const auto& [id, pending] : pending_) {
      if (pending->kind == RequestKind::kDownload) {
        std::error_code ec;
        std::filesystem::remove(pending->partPath, ec);
      }
    }
    if (multi_ != nullptr) curl_multi_cleanup(multi_);
  }

  // Runs on the main thread and never reports failure directly. A request that cannot start still
  // gets a handle and a Pending record, and its error goes into outbound_ as a finished event, so
  // the caller hears of it through Poll like other failures.
  RequestHandle Submit(RequestKind kind, const std::string& url, double timeoutSeconds,
                       HttpCallback callback, DownloadOptions download, std::filesystem::path path,
                       std::string postBody, std::string contentType,
                       std::string immediateError) override {
    const uint64_t id = nextId_++;
    auto pending = std::make_unique<Pending>();
    pending->kind = kind;
    pending->callback = std::move(callback);
    pending->onProgress = std::move(download.onProgress);
    pending->path = std::move(path);

    RequestSpec spec;
    spec.id = id;
    spec.kind = kind;
    spec.url = url;
    spec.timeoutSeconds = timeoutSeconds;
    spec.maxBytes = download.maxBytes;
    spec.wantsProgress = static_cast<bool>(pending->onProgress);
    spec.postBody = std::move(postBody);
    spec.contentType = std::move(contentType);

    // A line break would end the Content-Type header early and send the rest of the string as a
    // header line of its own.
    if (kind == RequestKind::kPost && spec.contentType.find_first_of("\r\n") != std::string::npos) {
      immediateError = "content type with a line break refused";
    }
    if (kind == RequestKind::kDownload && immediateError.empty()) {
      if (pending->path.empty() || !pending->path.has_filename()) {
        immediateError = "download path '" + pending->path.string() + "' names no file";
      } else {
        pending->partPath = pending->path;
        // += appends to the file name, so "maps/a.zip" becomes "maps/a.zip.part". The part file
        // sits in the same folder as its target, which lets the final step be a plain rename.
        pending->partPath += ".part";
        spec.partPath = pending->partPath;
      }
    }
    if (multi_ == nullptr && immediateError.empty()) {
      immediateError = "HTTP client unavailable: libcurl failed to start";
    }

    pending_.emplace(id, std::move(pending));
    {
      std::lock_guard lock(mutex_);
      if (immediateError.empty()) {
        incoming_.push_back(std::move(spec));
      } else {
        Event event;
        event.id = id;
        event.result.error = std::move(immediateError);
        outbound_.push_back(std::move(event));
      }
    }
    // The wakeup is remembered if the worker is not waiting at this moment: its next
    // curl_multi_poll then returns at once, so a spec queued just before the wait is not left
    // until the timeout.
    if (multi_ != nullptr) curl_multi_wakeup(multi_);
    return RequestHandle{id};
  }

  // Marks the record and asks the worker to stop the transfer; the callback waits for the
  // completion event. A repeated call returns true as long as the request is pending but queues
  // nothing more.
  bool Cancel(RequestHandle handle) override {
    const auto it = pending_.find(handle.id);
    if (it == pending_.end()) return false;
    if (!it->second->cancelled) {
      it->second->cancelled = true;
      {
        std::lock_guard lock(mutex_);
        cancels_.push_back(handle.id);
      }
      if (multi_ != nullptr) curl_multi_wakeup(multi_);
    }
    return true;
  }

  // Takes the whole event list in one swap and runs callbacks without holding mutex_. Submit and
  // Cancel lock that mutex, so a callback that used them would deadlock otherwise. Events posted
  // meanwhile go into the emptied outbound_ and wait for the next Poll.
  void Poll() override {
    // A nested Poll could complete a request whose progress callback is still running.
    if (polling_) return;
    polling_ = true;
    std::vector<Event> events;
    {
      std::lock_guard lock(mutex_);
      events.swap(outbound_);
      // The slots are indexes into outbound_, which has just been emptied. They must go under the
      // same lock, or the worker would write progress through stale indexes.
      progressSlots_.clear();
    }
    for (Event& event : events) {
      const auto it = pending_.find(event.id);
      if (it == pending_.end()) continue;
      if (event.type == Event::Type::kProgress) {
        // Pending lives behind a unique_ptr, so a callback that starts requests (rehashing the
        // map) does not move the function being called.
        Pending& pending = *it->second;
        // After a cancel, progress reports that were already queued are dropped, but the
        // completion event still gets through.
        if (!pending.cancelled && pending.onProgress) {
          RunCallbackGuarded("progress", event.id,
                             [&] { pending.onProgress(event.bytesSoFar, event.total); });
        }
        continue;
      }
      // Taken out of the map before the callback runs, so inside it IsPending and Cancel already
      // return false for this request. The local pointer keeps the callback object alive until it
      // returns.
      std::unique_ptr<Pending> pending = std::move(it->second);
      pending_.erase(it);
      HttpResult result = Complete(*pending, std::move(event.result));
      if (pending->callback) {
        RunCallbackGuarded("completion", event.id, [&] { pending->callback(std::move(result)); });
      }
    }
    polling_ = false;
  }

  std::size_t pendingCount() const override { return pending_.size(); }
  bool IsPending(RequestHandle handle) const override { return pending_.contains(handle.id); }

 private:
  // Main-thread record of a request whose callback has not run.
  struct Pending {
    RequestKind kind = RequestKind::kText;
    HttpCallback callback;
    HttpProgressCallback onProgress;
    std::filesystem::path path;
    std::filesystem::path partPath;
    bool cancelled = false;
  };

  // Worker-thread state of one running transfer.
  struct Transfer {
    RequestSpec spec;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::FILE* file = nullptr;
    std::vector<uint8_t> body;
    // Counts the body bytes kept from the current response. Skipped error pages of a download are
    // not included, and a new status line resets it.
    int64_t received = 0;
    int64_t contentLength = -1;
    // Parsed from the status line because the header and write callbacks must know the status
    // while the transfer is still running.
    long headerStatus = 0;
    int64_t retryAfter = -1;
    bool progressDirty = false;
    // Set when one of our own callbacks aborts the transfer; takes precedence over curl's text.
    std::string failure;
    char errorBuffer[CURL_ERROR_SIZE] = {};
  };

  // Main thread: turns the worker's result into what the caller sees.
  static HttpResult Complete(const Pending& pending, HttpResult result) {
    const bool download = pending.kind == RequestKind::kDownload;
    // result.cancelled is already set when the worker itself aborted the transfer. This branch
    // covers the other case, where a result was queued before the worker saw the cancel: its
    // status and body are dropped for a fresh cancelled result.
    if (pending.cancelled && !result.cancelled) {
      // The transfer beat the cancellation; the caller still asked for it not to count.
      if (download) {
        std::error_code ec;
        std::filesystem::remove(pending.partPath, ec);
      }
      HttpResult cancelled;
      cancelled.cancelled = true;
      cancelled.error = "cancelled";
      return cancelled;
    }
    if (download && result.ok) {
      std::error_code ec;
      std::filesystem::rename(pending.partPath, pending.path, ec);
      if (ec) {
        std::filesystem::remove(pending.partPath, ec);
        result.ok = false;
        result.error = "cannot move the download into place at '" + pending.path.string() +
                       "': " + ec.message();
      }
    }
    return result;
  }

  // ---- Worker thread ----

  void RunWorker() {
    // An exception leaving a thread function would end the program, so it is logged here. The
    // clean-up below runs after a normal stop as well, and Abort with false posts no events.
    try {
      WorkerLoop();
    } catch (const std::exception& e) {
      spdlog::error("HttpClient: worker stopped: {}", e.what());
    }
    for (auto& [id, transfer] : active_) Abort(*transfer, false);
    active_.clear();
  }

  // One round takes the queued work, lets curl move data, collects finished transfers, reports
  // progress, then sleeps until there is socket activity, a wakeup or a second has passed. The
  // lock is held just for the swap, so the main thread does not wait for network work.
  void WorkerLoop() {
    while (true) {
      std::vector<RequestSpec> starts;
      std::vector<uint64_t> cancels;
      {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        starts.swap(incoming_);
        cancels.swap(cancels_);
      }
      // Starts go before cancels because a request may be submitted and cancelled between two
      // rounds and then stands in both lists. Handled the other way round, the cancel would find
      // nothing in active_ and the transfer would run to its end.
      for (RequestSpec& spec : starts) Start(std::move(spec));
      for (const uint64_t id : cancels) {
        const auto it = active_.find(id);
        if (it == active_.end()) continue;  // already finished; the main thread handles it
        Abort(*it->second, true);
        active_.erase(it);
      }

      int running = 0;
      curl_multi_perform(multi_, &running);
      int queued = 0;
      while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        // Copied out first because the message does not survive curl_multi_remove_handle, which
        // Finish reaches through Release.
        const CURLcode code = message->data.result;
        Transfer* transfer = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
        const uint64_t id = transfer->spec.id;
        Finish(*transfer, code);
        active_.erase(id);
      }
      // Comes after the finished transfers have left active_, so a request gets no progress event
      // behind its completion.
      PostProgress();
      curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
    }
  }

  // Sets up one transfer on the worker thread. Each early return posts a failed result first,
  // because the main thread holds a Pending record that goes away only when a completion event
  // arrives.
  void Start(RequestSpec spec) {
    auto transfer = std::make_unique<Transfer>();
    transfer->spec = std::move(spec);
    Transfer& t = *transfer;

    if (t.spec.kind == RequestKind::kDownload) {
      std::error_code ec;
      const std::filesystem::path parent = t.spec.partPath.parent_path();
      // The outcome is not checked here: if the folder could not be made, the fopen below fails
      // and reports it.
      if (!parent.empty()) std::filesystem::create_directories(parent, ec);
      t.file = std::fopen(t.spec.partPath.c_str(), "wb");
      if (t.file == nullptr) {
        PostDone(t.spec.id, FailedResult("cannot open '" + t.spec.partPath.string() +
                                         "' for writing: " + std::strerror(errno)));
        return;
      }
    }
    t.easy = curl_easy_init();
    if (t.easy == nullptr) {
      Release(t);
      PostDone(t.spec.id, FailedResult("curl_easy_init failed"));
      return;
    }

    CURL* e = t.easy;
    curl_easy_setopt(e, CURLOPT_URL, t.spec.url.c_str());
    // curl keeps raw pointers to this Transfer and its error buffer. They stay valid when the
    // unique_ptr moves into active_, since the object itself does not move.
    curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &CurlTransport::OnWrite);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &CurlTransport::OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
    if (t.spec.timeoutSeconds > 0) {
      // curl reads a timeout of 0 as no limit, so 0.0004 s, which is 0.4 ms, is raised to 1 and
      // not cut to 0. The upper bound keeps the value within a 32-bit long.
      const double ms = std::clamp(t.spec.timeoutSeconds * 1000.0, 1.0, 2147483647.0);
      curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(ms));
    }
    if (!options_.userAgent.empty()) {
      curl_easy_setopt(e, CURLOPT_USERAGENT, options_.userAgent.c_str());
    }
    const bool direct =
        options_.proxy == ProxyMode::kNone ||
        (options_.proxy == ProxyMode::kSystemExceptLoopback && IsLoopbackUrl(t.spec.url));
    // "*" matches every host, which turns off proxies taken from environment variables too.
    if (direct) curl_easy_setopt(e, CURLOPT_NOPROXY, "*");
    if (t.spec.kind == RequestKind::kImage) {
      t.headers = curl_slist_append(nullptr, "Accept: image/*");
      curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);
    } else if (t.spec.kind == RequestKind::kPost) {
      curl_easy_setopt(e, CURLOPT_POST, 1L);
      // With the size given, curl does not look for a terminating zero, so a body may contain zero
      // bytes. curl does not copy the data behind POSTFIELDS; it stays valid because spec.postBody
      // lives as long as the Transfer.
      curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE,
                       static_cast<curl_off_t>(t.spec.postBody.size()));
      curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.spec.postBody.data());
      // curl asks for "100 Continue" on larger bodies, which costs a round trip for nothing.
      t.headers = curl_slist_append(nullptr, ("Content-Type: " + t.spec.contentType).c_str());
      t.headers = curl_slist_append(t.headers, "Expect:");
      curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);
    }

    const CURLMcode added = curl_multi_add_handle(multi_, e);
    if (added != CURLM_OK) {
      Release(t);
      PostDone(t.spec.id,
               FailedResult(std::string("cannot start request: ") + curl_multi_strerror(added)));
      return;
    }
    active_.emplace(t.spec.id, std::move(transfer));
  }

  // curl calls this once per header line, for each response of a redirect chain. It returns the
  // full line length to go on; another value makes curl abort the transfer.
  static size_t OnHeader(char* buffer, size_t size, size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const std::string_view line(buffer, size * count);
    if (line.starts_with("HTTP/")) {
      // A new response begins (after a redirect or an interim 1xx); forget the previous one.
      t.headerStatus = 0;
      t.contentLength = -1;
      t.retryAfter = -1;
      t.body.clear();
      t.received = 0;
      const std::size_t space = line.find(' ');
      if (space != std::string_view::npos) {
        const std::string_view code = line.substr(space + 1);
        // For "HTTP/1.1 200 OK" the text after the first space is "200 OK", and from_chars stops
        // at the second space with 200.
        std::from_chars(code.data(), code.data() + code.size(), t.headerStatus);
      }
    } else if (StartsWithNoCase(line, "content-length:")) {
      const std::string_view value = Trim(line.substr(15));
      int64_t length = -1;
      const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), length);
      // The number must fill the whole value and not be negative; otherwise the length stays
      // unknown at -1 and the check in OnWrite alone enforces the limit.
      if (ec == std::errc() && end == value.data() + value.size() && length >= 0) {
        t.contentLength = length;
      }
    } else if (StartsWithNoCase(line, "retry-after:")) {
      const std::string_view value = Trim(line.substr(12));
      int64_t seconds = -1;
      const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), seconds);
      // Retry-After may also be an HTTP date. That does not parse as a whole number, so retryAfter
      // stays at -1.
      if (ec == std::errc() && end == value.data() + value.size() && seconds >= 0) {
        t.retryAfter = seconds;
      }
    } else if (Trim(line).empty()) {
      // End of headers: refuse an oversized body before any of it is written. A download only
      // keeps a 2xx body; any other reply keeps its body whatever the status.
      const bool kept = t.spec.kind != RequestKind::kDownload || Is2xx(t.headerStatus);
      // With a limit of 1000, a declared length of 1000 passes and 1001 is refused. An unknown
      // length is -1 and never exceeds a limit.
      if (kept && t.spec.maxBytes >= 0 && t.contentLength > t.spec.maxBytes) {
        t.failure = std::string(t.spec.kind == RequestKind::kDownload ? "download" : "reply") +
                    " of " + std::to_string(t.contentLength) + " bytes exceeds the size limit of " +
                    std::to_string(t.spec.maxBytes) + " bytes";
        return 0;
      }
    }
    return line.size();
  }

  // Receives the body in pieces of varying size. The limit is tested again here because a reply
  // may come without a Content-Length.
  static size_t OnWrite(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const size_t n = size * count;
    if (t.spec.kind == RequestKind::kDownload) {
      // Returning n tells curl the bytes were consumed, so the transfer ends normally and Finish
      // can report the HTTP status.
      if (!Is2xx(t.headerStatus)) return n;  // an error page is not the file
      // Tested before writing: with a limit of 1000 and 900 bytes received, a piece of 100 is
      // accepted, while one of 200 is refused whole.
      if (t.spec.maxBytes >= 0 && t.received + static_cast<int64_t>(n) > t.spec.maxBytes) {
        t.failure =
            "download exceeds the size limit of " + std::to_string(t.spec.maxBytes) + " bytes";
        return CURL_WRITEFUNC_ERROR;
      }
      if (std::fwrite(data, 1, n, t.file) != n) {
        t.failure = "cannot write '" + t.spec.partPath.string() + "': " + std::strerror(errno);
        return CURL_WRITEFUNC_ERROR;
      }
    } else {
      if (t.spec.maxBytes >= 0 && t.received + static_cast<int64_t>(n) > t.spec.maxBytes) {
        t.failure = "reply exceeds the size limit of " + std::to_string(t.spec.maxBytes) + " bytes";
        return CURL_WRITEFUNC_ERROR;
      }
      t.body.insert(t.body.end(), data, data + n);
    }
    t.received += static_cast<int64_t>(n);
    t.progressDirty = true;
    return n;
  }

  // Builds the result of a transfer curl has finished with, successfully or not. Status is read
  // while the easy handle still exists, and the handle is released before the lock is taken.
  void Finish(Transfer& t, CURLcode code) {
    HttpResult result;
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    result.status = static_cast<int>(status);
    result.bytesReceived = t.received;
    result.retryAfterSeconds = t.retryAfter;
    if (t.file != nullptr) {
      // Buffered data may be written only at fclose, so a full disk can show up here first. This
      // has to be known before the result is called ok.
      const bool closed = std::fclose(t.file) == 0;
      t.file = nullptr;
      if (!closed && t.failure.empty()) {
        t.failure = "cannot write '" + t.spec.partPath.string() + "': " + std::strerror(errno);
      }
    }
    // The most specific cause wins: our own abort reason, then a timeout, then curl's error, and
    // an HTTP status last. A 404 that arrived completely thus gives "HTTP 404".
    if (!t.failure.empty()) {
      result.error = t.failure;
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
      result.error =
          "timeout: no complete response within " + FormatSeconds(t.spec.timeoutSeconds) + " s";
    } else if (code != CURLE_OK) {
      result.error = t.errorBuffer[0] != '\0' ? t.errorBuffer : curl_easy_strerror(code);
    } else if (!Is2xx(status)) {
      result.error = "HTTP " + std::to_string(status);
    }
    result.ok = result.error.empty();

    if (t.spec.kind == RequestKind::kDownload) {
      if (!result.ok) {
        std::error_code ec;
        std::filesystem::remove(t.spec.partPath, ec);
      }
    } else if (t.spec.kind == RequestKind::kText || t.spec.kind == RequestKind::kPost) {
      // The body is handed over even when the request failed, so callers can read the text of an
      // error reply.
      result.text.assign(t.body.begin(), t.body.end());
    } else {
      result.body = std::move(t.body);
    }

    Release(t);

    std::lock_guard lock(mutex_);
    // Success ends with a full progress report, even if the last bytes arrived after the previous
    // one. It is queued under the same lock as the completion, so it is delivered before it.
    // Without a known length the received count serves as the total.
    if (result.ok && t.spec.wantsProgress) {
      const int64_t total =
          Is2xx(t.headerStatus) && t.contentLength >= 0 ? t.contentLength : t.received;
      PostProgressLocked(t.spec.id, t.received, total);
    }
    Event event;
    event.id = t.spec.id;
    event.result = std::move(result);
    outbound_.push_back(std::move(event));
  }

  // Cancellation and shutdown: stop the transfer and drop what it wrote.
  void Abort(Transfer& t, bool report) {
    Release(t);
    if (t.spec.kind == RequestKind::kDownload) {
      std::error_code ec;
      std::filesystem::remove(t.spec.partPath, ec);
    }
    if (report) {
      HttpResult result;
      result.cancelled = true;
      result.error = "cancelled";
      result.bytesReceived = t.received;
      PostDone(t.spec.id, std::move(result));
    }
  }

  // The easy handle leaves multi_ before it is cleaned up, and the header list is freed after it
  // because curl uses the list without copying it. Cleared pointers make it fine for members that
  // were never set or are already closed.
  void Release(Transfer& t) {
    if (t.easy != nullptr) {
      curl_multi_remove_handle(multi_, t.easy);
      curl_easy_cleanup(t.easy);
      t.easy = nullptr;
    }
    if (t.headers != nullptr) {
      curl_slist_free_all(t.headers);
      t.headers = nullptr;
    }
    if (t.file != nullptr) {
      std::fclose(t.file);
      t.file = nullptr;
    }
  }

  static HttpResult FailedResult(std::string error) {
    HttpResult result;
    result.error = std::move(error);
    return result;
  }

  // Locks mutex_ itself, so it must not be called with the lock held; the mutex is not recursive.
  void PostDone(uint64_t id, HttpResult result) {
    Event event;
    event.id = id;
    event.result = std::move(result);
    std::lock_guard lock(mutex_);
    outbound_.push_back(std::move(event));
  }

  void PostProgress() {
    std::lock_guard lock(mutex_);
    for (auto& [id, transfer] : active_) {
      Transfer& t = *transfer;
      if (!t.progressDirty || !t.spec.wantsProgress) continue;
      t.progressDirty = false;
      // The length of an error page says nothing about the file asked for, so the total is
      // reported as unknown.
      PostProgressLocked(id, t.received, Is2xx(t.headerStatus) ? t.contentLength : -1);
    }
  }

  // Keeps at most one undelivered progress report per request.
  void PostProgressLocked(uint64_t id, int64_t bytesSoFar, int64_t total) {
    const auto slot = progressSlots_.find(id);
    if (slot != progressSlots_.end()) {
      outbound_[slot->second].bytesSoFar = bytesSoFar;
      outbound_[slot->second].total = total;
      return;
    }
    Event event;
    event.type = Event::Type::kProgress;
    event.id = id;
    event.bytesSoFar = bytesSoFar;
    event.total = total;
    progressSlots_.emplace(id, outbound_.size());
    outbound_.push_back(std::move(event));
  }

  const HttpClientOptions options_;
  // Driven by the worker alone while that runs. The main thread just calls curl_multi_wakeup on
  // it, which curl allows from other threads.
  CURLM* multi_ = nullptr;
  std::thread worker_;

  // Main thread only.
  std::unordered_map<uint64_t, std::unique_ptr<Pending>> pending_;
  // Ids are not reused, so an old handle cannot match a newer request.
  uint64_t nextId_ = 1;
  bool polling_ = false;

  // Shared, guarded by mutex_.
  std::mutex mutex_;
  std::vector<RequestSpec> incoming_;
  std::vector<uint64_t> cancels_;
  std::vector<Event> outbound_;
  // Request id to the index of its progress event in outbound_. Valid just until Poll swaps that
  // vector out.
  std::unordered_map<uint64_t, std::size_t> progressSlots_;
  bool stopping_ = false;

  // Worker thread only.
  std::unordered_map<uint64_t, std::unique_ptr<Transfer>> active_;
};

std::unique_ptr<HttpTransport> MakeHttpTransport(HttpClientOptions options) {
  return std::make_unique<CurlTransport>(std::move(options));
}

}  // namespace engine
