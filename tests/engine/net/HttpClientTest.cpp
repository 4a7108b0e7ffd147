#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/net/HttpClient.h"
#include "tests/engine/net/LoopbackServer.h"

namespace engine {
namespace {

using testing::HasSubstr;
namespace fs = std::filesystem;

constexpr const char* kText = "hello, marbles";

// Body byte at `offset` of the generated downloads, so a test can check what landed on disk.
char PatternByte(std::size_t offset) {
  return static_cast<char>('a' + offset % 26);
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

// Polls like a frame loop until `done` holds. Gives up after a generous deadline so that a
// broken client fails the test instead of hanging it; this is not a timing assertion.
template <typename Pred>
bool PollUntil(HttpClient& client, Pred done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (true) {
    client.Poll();
    if (done()) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// Collects the completion callbacks of one request.
struct Completion {
  int calls = 0;
  HttpResult result;

  HttpCallback Callback() {
    return [this](HttpResult r) {
      ++calls;
      result = std::move(r);
    };
  }
  bool done() const { return calls > 0; }
};

// Restores environment variables on scope exit.
class ScopedEnv final {
 public:
  void Set(const char* name, const char* value) {
    Remember(name);
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }

 private:
  void Remember(const char* name) {
    const char* old = std::getenv(name);
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// A loopback port that nothing listens on: bound once by the kernel's choice, then released.
int ClosedLoopbackPort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  socklen_t length = sizeof addr;
  int port = 0;
  if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length) == 0) {
    port = ntohs(addr.sin_port);
  }
  close(fd);
  return port;
}

using testing_http::ListenInBackground;

class HttpClientTest : public testing::Test {
 protected:
  void SetUp() override {
    server_.Get("/text", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(kText, "text/plain");
    });
    server_.Get("/bytes", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(AllBytes(), "application/octet-stream");
    });
    server_.Get("/image", [](const httplib::Request& req, httplib::Response& res) {
      if (!req.get_header_value("Accept").starts_with("image/")) {
        res.status = 406;
        return;
      }
      res.set_content(AllBytes(), "image/png");
    });
    server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("no such thing", "text/plain");
    });
    server_.Get("/redirect",
                [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/text"); });
    server_.Get("/loop",
                [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
    server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      WaitForRelease(std::chrono::seconds(5));
      res.set_content(kText, "text/plain");
    });
    // ?n= bytes with a Content-Length, sent in 8 KiB pieces.
    server_.Get("/sized", [](const httplib::Request& req, httplib::Response& res) {
      const std::size_t n = std::stoul(req.get_param_value("n"));
      res.set_content_provider(n, "application/octet-stream",
                               [](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                 const std::string piece =
                                     PatternSlice(offset, std::min<std::size_t>(length, 8192));
                                 return sink.write(piece.data(), piece.size());
                               });
    });
    // ?n= bytes, chunked, so the client never learns the length in advance.
    server_.Get("/chunked", [](const httplib::Request& req, httplib::Response& res) {
      const std::size_t n = std::stoul(req.get_param_value("n"));
      res.set_chunked_content_provider(
          "application/octet-stream", [n](std::size_t offset, httplib::DataSink& sink) {
            if (offset >= n) {
              sink.done();
              return true;
            }
            const std::string piece = PatternSlice(offset, std::min<std::size_t>(n - offset, 4096));
            return sink.write(piece.data(), piece.size());
          });
    });
    // Sends the first 16 KiB of a 1 MiB body, then stalls until the test ends.
    server_.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content_provider(1 << 20, "application/octet-stream",
                               [this](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                 if (offset == 0) {
                                   const std::string piece = PatternSlice(0, 16384);
                                   return sink.write(piece.data(), piece.size());
                                 }
                                 WaitForRelease(std::chrono::seconds(20));
                                 return false;
                               });
    });

    server_.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
    });
    server_.Get("/busy", [](const httplib::Request&, httplib::Response& res) {
      res.status = 429;
      res.set_header("Retry-After", "17");
      res.set_content("later", "text/plain");
    });

    port_ = server_.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port_, 0);
    ListenInBackground(server_, serverThread_);

    std::random_device random;
    dir_ = fs::temp_directory_path() / ("http_client_test_" + std::to_string(random()));
    fs::create_directories(dir_);
  }

  void TearDown() override {
    {
      std::lock_guard lock(releaseMutex_);
      released_ = true;
    }
    releaseCv_.notify_all();
    server_.stop();
    if (serverThread_.joinable()) serverThread_.join();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  static std::string AllBytes() {
    std::string bytes;
    for (int round = 0; round < 4; ++round) {
      for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<char>(i));
    }
    return bytes;
  }

  static std::string PatternSlice(std::size_t offset, std::size_t length) {
    std::string s(length, '\0');
    for (std::size_t i = 0; i < length; ++i) s[i] = PatternByte(offset + i);
    return s;
  }

  void WaitForRelease(std::chrono::seconds limit) {
    std::unique_lock lock(releaseMutex_);
    releaseCv_.wait_for(lock, limit, [this] { return released_; });
  }

  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

  static bool Exists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(path, ec);
  }

  static fs::path Part(fs::path path) { return path += ".part"; }

  httplib::Server server_;
  int port_ = 0;
  std::thread serverThread_;
  fs::path dir_;

  std::mutex releaseMutex_;
  std::condition_variable releaseCv_;
  bool released_ = false;
};

TEST_F(HttpClientTest, GetTextAndRedirectDeliverTheBody) {
  HttpClient client;
  Completion direct, redirected;
  client.GetText(Url("/text"), 5, direct.Callback());
  client.GetText(Url("/redirect"), 5, redirected.Callback());
  EXPECT_EQ(client.pendingCount(), 2u);
  ASSERT_TRUE(PollUntil(client, [&] { return direct.done() && redirected.done(); }));

  for (const Completion* c : {&direct, &redirected}) {
    EXPECT_EQ(c->calls, 1);
    EXPECT_TRUE(c->result.ok) << c->result.error;
    EXPECT_FALSE(c->result.cancelled);
    EXPECT_EQ(c->result.status, 200);
    EXPECT_EQ(c->result.error, "");
    EXPECT_EQ(c->result.text, kText);
  }
  EXPECT_EQ(client.pendingCount(), 0u);
}

TEST_F(HttpClientTest, GetBytesAndImageKeepEveryByteValue) {
  HttpClient client;
  Completion bytes, image;
  client.GetBytes(Url("/bytes"), 5, bytes.Callback());
  client.GetImage(Url("/image"), 5, image.Callback());
  ASSERT_TRUE(PollUntil(client, [&] { return bytes.done() && image.done(); }));

  const std::string expected = AllBytes();
  for (const Completion* c : {&bytes, &image}) {
    EXPECT_TRUE(c->result.ok) << c->result.error;
    EXPECT_EQ(std::string(c->result.body.begin(), c->result.body.end()), expected);
    EXPECT_EQ(c->result.bytesReceived, static_cast<int64_t>(expected.size()));
  }
}

TEST_F(HttpClientTest, ErrorStatusIsNotOk) {
  HttpClient client;
  Completion text;
  client.GetText(Url("/missing"), 5, text.Callback());
  ASSERT_TRUE(PollUntil(client, [&] { return text.done(); }));
  EXPECT_FALSE(text.result.ok);
  EXPECT_FALSE(text.result.cancelled);
  EXPECT_EQ(text.result.status, 404);
  EXPECT_EQ(text.result.error, "HTTP 404");
  EXPECT_EQ(text.result.text, "no such thing");
}

TEST_F(HttpClientTest, FailuresArriveThroughPollNeverSynchronously) {
  const std::string kUrls[] = {
      "",
      "not a url at all",
      "ftp://127.0.0.1/file",
      "http://127.0.0.1:" + std::to_string(ClosedLoopbackPort()) + "/text",
      Url("/loop"),  // more than 5 redirects
  };
  HttpClient client;
  std::vector<Completion> completions(std::size(kUrls));
  for (std::size_t i = 0; i < std::size(kUrls); ++i) {
    client.GetText(kUrls[i], 5, completions[i].Callback());
    EXPECT_EQ(completions[i].calls, 0);
  }
  ASSERT_TRUE(PollUntil(client, [&] { return client.pendingCount() == 0; }));
  for (std::size_t i = 0; i < std::size(kUrls); ++i) {
    SCOPED_TRACE(kUrls[i]);
    EXPECT_EQ(completions[i].calls, 1);
    EXPECT_FALSE(completions[i].result.ok);
    EXPECT_FALSE(completions[i].result.cancelled);
    EXPECT_NE(completions[i].result.error, "");
  }
}

TEST_F(HttpClientTest, TimeoutIsReportedAsAnError) {
  HttpClient client;
  Completion slow;
  client.GetText(Url("/slow"), 0.5, slow.Callback());
  ASSERT_TRUE(PollUntil(client, [&] { return slow.done(); }));
  EXPECT_FALSE(slow.result.ok);
  EXPECT_FALSE(slow.result.cancelled);
  EXPECT_THAT(slow.result.error, HasSubstr("timeout"));
}

TEST_F(HttpClientTest, CallbackThatThrowsDoesNotStopPoll) {
  HttpClient client;
  Completion second;
  client.GetText(Url("/text"), 5, [](const HttpResult&) { throw std::runtime_error("game bug"); });
  client.GetText(Url("/text"), 5, second.Callback());
  ASSERT_TRUE(PollUntil(client, [&] { return client.pendingCount() == 0; }));
  EXPECT_EQ(second.calls, 1);
  EXPECT_TRUE(second.result.ok);
}

TEST_F(HttpClientTest, DownloadReplacesTheFileOnlyOnSuccess) {
  const fs::path target = dir_ / "nested" / "bundle.up";
  fs::create_directories(target.parent_path());
  WriteFile(target, "old content");

  HttpClient client;
  Completion failed;
  client.DownloadToFile(Url("/missing"), target, {}, failed.Callback());
  ASSERT_TRUE(PollUntil(client, [&] { return failed.done(); }));
  EXPECT_FALSE(failed.result.ok);
  EXPECT_EQ(failed.result.error, "HTTP 404");
  EXPECT_EQ(ReadFile(target), "old content");
  EXPECT_FALSE(Exists(Part(target)));

  Completion succeeded;
  client.DownloadToFile(Url("/sized?n=100000"), target, {}, succeeded.Callback());
  ASSERT_TRUE(PollUntil(client, [&] { return succeeded.done(); }));
  EXPECT_TRUE(succeeded.result.ok) << succeeded.result.error;
  EXPECT_EQ(succeeded.result.bytesReceived, 100000);
  EXPECT_EQ(ReadFile(target), PatternSlice(0, 100000));
  EXPECT_FALSE(Exists(Part(target)));

  // Missing folders are made.
  const fs::path fresh = dir_ / "a" / "b" / "c.bin";
  Completion intoNewFolder;
  client.DownloadToFile(Url("/text"), fresh, {}, intoNewFolder.Callback());
  ASSERT_TRUE(PollUntil(client, [&] { return intoNewFolder.done(); }));
  EXPECT_TRUE(intoNewFolder.result.ok) << intoNewFolder.result.error;
  EXPECT_EQ(ReadFile(fresh), kText);
}

struct SizeLimitCase {
  const char* route;
  int64_t limit;
  bool ok;
};

void PrintTo(const SizeLimitCase& c, std::ostream* os) {
  *os << c.route << " limit " << c.limit;
}

class HttpClientSizeLimitTest : public HttpClientTest,
                                public testing::WithParamInterface<SizeLimitCase> {};

TEST_P(HttpClientSizeLimitTest, LimitIsEnforcedWithAndWithoutContentLength) {
  const SizeLimitCase& c = GetParam();
  constexpr int kSize = 50000;
  const fs::path target = dir_ / "limited.bin";
  HttpClient client;
  Completion done;
  int64_t largestReport = 0;
  DownloadOptions options;
  options.maxBytes = c.limit;
  options.onProgress = [&](int64_t soFar, int64_t) { largestReport = soFar; };
  client.DownloadToFile(Url(std::string(c.route) + "?n=" + std::to_string(kSize)), target,
                        std::move(options), done.Callback());
  ASSERT_TRUE(PollUntil(client, [&] { return done.done(); }));

  EXPECT_EQ(done.result.ok, c.ok) << done.result.error;
  EXPECT_FALSE(Exists(Part(target)));
  if (c.ok) {
    EXPECT_EQ(ReadFile(target).size(), static_cast<std::size_t>(kSize));
  } else {
    EXPECT_FALSE(Exists(target));
    EXPECT_THAT(done.result.error, HasSubstr("limit of " + std::to_string(c.limit)));
    EXPECT_LE(largestReport, c.limit);
    EXPECT_LE(done.result.bytesReceived, c.limit);
    if (std::string_view(c.route) == "/sized") {
      // A Content-Length over the limit is refused before any byte is written.
      EXPECT_EQ(done.result.bytesReceived, 0);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(HttpClient, HttpClientSizeLimitTest,
                         testing::Values(SizeLimitCase{"/sized", 50000, true},
                                         SizeLimitCase{"/sized", 49999, false},
                                         SizeLimitCase{"/sized", 1000, false},
                                         SizeLimitCase{"/chunked", 50000, true},
                                         SizeLimitCase{"/chunked", 49999, false},
                                         SizeLimitCase{"/chunked", 1000, false}));

TEST_F(HttpClientTest, TextAndBytesRepliesOverTheLimitFail) {
  struct Case {
    bool bytes;
    const char* route;  // 5000 bytes, with or without a Content-Length
    int64_t limit;
    bool ok;
  };
  const Case cases[] = {
      {false, "/sized", 5000, true},   {false, "/sized", 4999, false},
      {false, "/chunked", 5000, true}, {false, "/chunked", 4999, false},
      {true, "/sized", 4999, false},   {true, "/chunked", 100, false},
      {true, "/chunked", -1, true},
  };
  HttpClient client;
  std::vector<Completion> completions(std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    const std::string url = Url(std::string(c.route) + "?n=5000");
    if (c.bytes) {
      client.GetBytes(url, 5, completions[i].Callback(), c.limit);
    } else {
      client.GetText(url, 5, completions[i].Callback(), c.limit);
    }
  }
  ASSERT_TRUE(PollUntil(client, [&] { return client.pendingCount() == 0; }));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    const HttpResult& r = completions[i].result;
    SCOPED_TRACE(std::string(c.bytes ? "bytes " : "text ") + c.route + " " +
                 std::to_string(c.limit));
    EXPECT_EQ(r.ok, c.ok) << r.error;
    if (c.ok) {
      EXPECT_EQ(c.bytes ? r.body.size() : r.text.size(), 5000u);
    } else {
      EXPECT_THAT(r.error, HasSubstr("limit of " + std::to_string(c.limit)));
      EXPECT_LE(r.bytesReceived, c.limit);
    }
  }
}

TEST_F(HttpClientTest, PostSendsItsBodyAndTypeAndReadsTheReply) {
  HttpClient client;
  Completion posted, refused, busy;
  client.PostText(Url("/echo"), "{\"a\":1}\n{\"b\":2}\n", "application/x-ndjson", 5,
                  posted.Callback());
  // A type that would smuggle another header in never leaves.
  client.PostText(Url("/echo"), "x", "text/plain\r\nX-Evil: 1", 5, refused.Callback());
  client.GetText(Url("/busy"), 5, busy.Callback());
  ASSERT_TRUE(PollUntil(client, [&] { return client.pendingCount() == 0; }));

  EXPECT_TRUE(posted.result.ok) << posted.result.error;
  EXPECT_EQ(posted.result.text, "application/x-ndjson|{\"a\":1}\n{\"b\":2}\n");
  EXPECT_EQ(posted.result.retryAfterSeconds, -1);
  EXPECT_FALSE(refused.result.ok);
  EXPECT_EQ(refused.result.status, 0);
  EXPECT_THAT(refused.result.error, HasSubstr("line break"));
  EXPECT_EQ(busy.result.status, 429);
  EXPECT_EQ(busy.result.retryAfterSeconds, 17);
  EXPECT_EQ(busy.result.text, "later");
}

TEST_F(HttpClientTest, FailLaterArrivesAtALaterPollAndCanBeCancelled) {
  HttpClient client;
  Completion failed, cancelled;
  client.FailLater("no services address", failed.Callback());
  const RequestHandle handle = client.FailLater("no services address", cancelled.Callback());
  EXPECT_TRUE(client.Cancel(handle));
  EXPECT_EQ(failed.calls + cancelled.calls, 0);
  ASSERT_TRUE(PollUntil(client, [&] { return client.pendingCount() == 0; }));
  EXPECT_EQ(failed.calls, 1);
  EXPECT_FALSE(failed.result.ok);
  EXPECT_EQ(failed.result.error, "no services address");
  EXPECT_EQ(cancelled.calls, 1);
  EXPECT_TRUE(cancelled.result.cancelled);
}

TEST(HttpUrlTest, OnlyAbsoluteHttpAddressesWithAHostPass) {
  struct Case {
    const char* url;
    bool http;
    bool loopback;
  };
  const Case cases[] = {
      {"http://127.0.0.1:8080/", true, true},
      {"https://LOCALHOST/base", true, true},
      {"http://[::1]:9/", true, true},
      {"https://example.com/api/", true, false},
      {"ftp://127.0.0.1/", false, true},
      {"file:///etc/passwd", false, false},
      {"http://", false, false},
      {"127.0.0.1:8080", false, true},
      {"http://exa mple.com/", false, false},
      {"https://user:secret@example.com/", false, false},
      {"http://user@127.0.0.1/", false, true},
      {"http://example.com/\n", false, false},
      {"", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(IsHttpUrl(c.url), c.http);
    if (c.http) {
      EXPECT_EQ(IsLoopbackUrl(c.url), c.loopback);
    }
  }
}

TEST_F(HttpClientTest, ProgressIsMonotonicAndEndsAtTheTotal) {
  struct Case {
    const char* route;
    bool lengthKnown;
  };
  for (const Case c : {Case{"/sized", true}, Case{"/chunked", false}}) {
    SCOPED_TRACE(c.route);
    constexpr int64_t kSize = 262144;
    std::vector<std::pair<int64_t, int64_t>> reports;
    Completion done;
    HttpClient client;
    DownloadOptions options;
    options.onProgress = [&](int64_t soFar, int64_t total) {
      EXPECT_FALSE(done.done()) << "progress after completion";
      reports.emplace_back(soFar, total);
    };
    client.DownloadToFile(Url(std::string(c.route) + "?n=" + std::to_string(kSize)),
                          dir_ / "progress.bin", std::move(options), done.Callback());
    ASSERT_TRUE(PollUntil(client, [&] { return done.done(); }));
    ASSERT_TRUE(done.result.ok) << done.result.error;

    ASSERT_FALSE(reports.empty());
    for (std::size_t i = 1; i < reports.size(); ++i) {
      EXPECT_GE(reports[i].first, reports[i - 1].first);
    }
    for (std::size_t i = 0; i + 1 < reports.size(); ++i) {
      EXPECT_EQ(reports[i].second, c.lengthKnown ? kSize : -1);
    }
    EXPECT_EQ(reports.back(), std::make_pair(kSize, kSize));
  }
}

TEST_F(HttpClientTest, CancelMidDownloadRemovesThePartFile) {
  const fs::path target = dir_ / "stalled.bin";
  HttpClient client;
  Completion done;
  int64_t received = 0;
  DownloadOptions options;
  options.onProgress = [&](int64_t soFar, int64_t) { received = soFar; };
  const RequestHandle handle =
      client.DownloadToFile(Url("/stall"), target, std::move(options), done.Callback());
  ASSERT_TRUE(PollUntil(client, [&] { return received > 0; }));
  EXPECT_TRUE(Exists(Part(target)));

  EXPECT_TRUE(client.Cancel(handle));
  EXPECT_TRUE(client.Cancel(handle));  // still pending: asking twice changes nothing
  ASSERT_TRUE(PollUntil(client, [&] { return done.done(); }));
  EXPECT_TRUE(done.result.cancelled);
  EXPECT_FALSE(done.result.ok);
  EXPECT_FALSE(Exists(Part(target)));
  EXPECT_FALSE(Exists(target));

  for (int i = 0; i < 20; ++i) client.Poll();
  EXPECT_EQ(done.calls, 1);
  EXPECT_FALSE(client.IsPending(handle));
  EXPECT_FALSE(client.Cancel(handle));
}

TEST_F(HttpClientTest, CancelBeforeTheWorkerStartsStillCallsBackOnce) {
  HttpClient client;
  Completion text, download;
  const fs::path target = dir_ / "never.txt";
  client.Cancel(client.GetText(Url("/slow"), 5, text.Callback()));
  client.Cancel(client.DownloadToFile(Url("/text"), target, {}, download.Callback()));
  EXPECT_EQ(text.calls + download.calls, 0);
  ASSERT_TRUE(PollUntil(client, [&] { return client.pendingCount() == 0; }));
  for (int i = 0; i < 20; ++i) client.Poll();
  for (const Completion* c : {&text, &download}) {
    EXPECT_EQ(c->calls, 1);
    EXPECT_TRUE(c->result.cancelled);
    EXPECT_FALSE(c->result.ok);
  }
  EXPECT_FALSE(Exists(target));
  EXPECT_FALSE(Exists(Part(target)));
  EXPECT_FALSE(client.Cancel(RequestHandle{}));
  EXPECT_FALSE(client.Cancel(RequestHandle{987654}));
}

TEST_F(HttpClientTest, DestroyingTheClientAbortsDownloadsWithoutCallbacks) {
  const fs::path target = dir_ / "abandoned.bin";
  Completion done;
  {
    HttpClient client;
    int64_t received = 0;
    DownloadOptions options;
    options.onProgress = [&](int64_t soFar, int64_t) { received = soFar; };
    client.DownloadToFile(Url("/stall"), target, std::move(options), done.Callback());
    ASSERT_TRUE(PollUntil(client, [&] { return received > 0; }));
    ASSERT_TRUE(Exists(Part(target)));
  }
  EXPECT_EQ(done.calls, 0);
  EXPECT_FALSE(Exists(Part(target)));
  EXPECT_FALSE(Exists(target));
}

TEST_F(HttpClientTest, SystemProxyIsHonouredExceptForLoopback) {
  // A stand-in proxy that answers every request itself.
  httplib::Server proxy;
  std::mutex seenMutex;
  std::string seenTarget;
  proxy.Get(".*", [&](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard lock(seenMutex);
    seenTarget = req.path;
    res.set_content("via proxy", "text/plain");
  });
  const int proxyPort = proxy.bind_to_any_port("127.0.0.1");
  ASSERT_GT(proxyPort, 0);
  std::thread proxyThread;
  ListenInBackground(proxy, proxyThread);

  const std::string proxyUrl = "http://127.0.0.1:" + std::to_string(proxyPort);
  std::vector<std::pair<ProxyMode, std::string>> results;
  {
    ScopedEnv env;
    env.Set("http_proxy", proxyUrl.c_str());
    env.Set("HTTP_PROXY", nullptr);
    env.Set("all_proxy", nullptr);
    env.Set("ALL_PROXY", nullptr);
    env.Set("no_proxy", nullptr);
    env.Set("NO_PROXY", nullptr);
    for (const ProxyMode mode :
         {ProxyMode::kSystemExceptLoopback, ProxyMode::kSystem, ProxyMode::kNone}) {
      HttpClient client(HttpClientOptions{.proxy = mode});
      Completion done;
      client.GetText(Url("/text"), 5, done.Callback());
      EXPECT_TRUE(PollUntil(client, [&] { return done.done(); }));
      EXPECT_TRUE(done.result.ok) << done.result.error;
      results.emplace_back(mode, done.result.text);
    }
  }
  proxy.stop();
  proxyThread.join();

  ASSERT_EQ(results.size(), 3u);
  EXPECT_EQ(results[0].second, kText);
  EXPECT_EQ(results[1].second, "via proxy");
  EXPECT_THAT(seenTarget, HasSubstr(":" + std::to_string(port_) + "/text"));
  EXPECT_EQ(results[2].second, kText);
}

}  // namespace
}  // namespace engine
