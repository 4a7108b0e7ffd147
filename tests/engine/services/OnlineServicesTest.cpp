/*
 * Tests the remote configuration, analytics and cloud storage clients over real HTTP against a
 * LoopbackServer, with most clocks set by the tests. Replies are made in the server's handlers,
 * while results come back when a test polls, so PollUntil or a wrapper such as FetchNow or Settle
 * must run between a call and its checks. The handlers take a mutex around the reply settings and
 * received data they share with the tests. Throttling, batch delays and retries are stepped by
 * changing nowMs_ or steady_, without real waiting. The last tests cover path encoding, the
 * current OnlineServices holder and reachability.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/net/HttpClient.h"
#include "engine/services/Application.h"
#include "engine/services/HttpCloudStorage.h"
#include "engine/services/HttpRemoteConfig.h"
#include "engine/services/LocalAnalytics.h"
#include "engine/services/OnlineServices.h"
#include "tests/engine/TempDir.h"
#include "tests/engine/net/LoopbackServer.h"

namespace engine {
namespace {

using testing::HasSubstr;
using testing_http::LoopbackServer;
namespace fs = std::filesystem;

/// Polls like a frame loop until `done` holds; a generous deadline turns a hang into a failure.
template <typename Poll, typename Pred>
bool PollUntil(Poll poll, Pred done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // The condition is tested before the deadline and before polling, so one that already holds
  // returns true without a poll.
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    // Without a closing newline end is npos, and substr clips the oversized length to the end of
    // the text. A text that does end in a newline gets no empty last entry, because start has then
    // reached its size.
    lines.push_back(text.substr(start, end - start));
    start = end == std::string::npos ? text.size() : end + 1;
  }
  return lines;
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// ---- remote configuration

class RemoteConfigTest : public testing::Test {
 protected:
  void SetUp() override {
    server_.routes().Get("/config", [this](const httplib::Request&, httplib::Response& res) {
      ++requests_;
      std::lock_guard lock(mutex_);
      res.status = status_;
      for (const auto& [name, value] : headers_) res.set_header(name, value);
      res.set_content(body_, "application/json");
    });
    ASSERT_TRUE(server_.Start());
  }

  // Sets the answer for the fetches that follow, until the next Reply. Left-out headers clear
  // those of the reply before, such as an old Retry-After.
  void Reply(int status, std::string body, std::map<std::string, std::string> headers = {}) {
    std::lock_guard lock(mutex_);
    status_ = status;
    body_ = std::move(body);
    headers_ = std::move(headers);
  }

  /// Runs one fetch to its callback; what it answered.
  bool FetchNow(HttpRemoteConfig& config, bool activate) {
    int calls = 0;
    bool result = false;
    const auto done = [&](bool ok) {
      ++calls;
      result = ok;
    };
    if (activate) {
      config.FetchAndActivate(done);
    } else {
      config.Fetch(done);
    }
    EXPECT_EQ(calls, 0) << "a callback never runs inside the call";
    // Both objects are polled in turn, since a fetch refused without a request must also end here.
    // A time-out is recorded as a test failure and the method returns false.
    EXPECT_TRUE(PollUntil(
        [&] {
          http_.Poll();
          config.Poll();
        },
        [&] { return calls > 0; }));
    EXPECT_EQ(calls, 1);
    return result;
  }

  LoopbackServer server_;
  HttpClient http_;
  // The wall clock, handed to most configurations through a lambda that reads it at each call, so
  // a test moves time by assigning here.
  std::int64_t nowMs_ = 1'700'000'000'000;
  std::atomic<int> requests_{0};
  std::mutex mutex_;
  int status_ = 200;
  std::string body_;
  std::map<std::string, std::string> headers_;
};

TEST_F(RemoteConfigTest, FetchedValuesAreTextsOverTheDefaultsOnceActivated) {
  HttpRemoteConfig config(http_, server_.Url("/config"), [this] { return nowMs_; });
  bool defaultsSet = false;
  config.SetDefaults({{"a", "default"}, {"kept", "k"}}, [&] { defaultsSet = true; });
  EXPECT_FALSE(defaultsSet);
  config.Poll();
  EXPECT_TRUE(defaultsSet);
  EXPECT_EQ(config.lastFetchStatus(), RemoteConfig::FetchStatus::None);

  // The reply mixes kinds: the number 5 becomes the text 5, the object becomes compact JSON, and a
  // string loses its JSON quoting but keeps quotes that belong to it.
  Reply(200, R"({"a": "text", "n": 5, "obj": {"x": [1, "two"]}, "q": "\"quoted\""})");
  EXPECT_TRUE(FetchNow(config, false));
  EXPECT_EQ(config.lastFetchStatus(), RemoteConfig::FetchStatus::Success);
  EXPECT_EQ(config.fetchTimeMs(), nowMs_);
  EXPECT_EQ(config.AllValues().at("a"), "default") << "a plain fetch does not activate";

  // The key "kept" is missing from the reply and still shows its default, so activation lays the
  // values over the defaults instead of replacing them.
  EXPECT_TRUE(FetchNow(config, true));
  const std::map<std::string, std::string> expected = {
      {"a", "text"}, {"kept", "k"}, {"n", "5"}, {"obj", R"({"x":[1,"two"]})"}, {"q", "\"quoted\""}};
  EXPECT_EQ(config.AllValues(), expected);
}

TEST_F(RemoteConfigTest, FailuresKeepTheActiveValuesAndNameTheirReason) {
  using Reason = RemoteConfig::FailureReason;
  struct Case {
    const char* what;
    int status;
    const char* body;
    std::map<std::string, std::string> headers;
    Reason reason;
    std::int64_t throttledUntil;  // 0: not throttled
  };
  const std::int64_t now = nowMs_;
  // With both a body time and Retry-After the body wins: 1700000123456, not the failure time plus
  // 5 s. With the header alone the end is the failure time plus 17 s: 1700000000000 + 1000 + 17000
  // = 1700000018000.
  const Case cases[] = {
      {"server error", 500, "{}", {}, Reason::Error, 0},
      {"not JSON", 200, "{\"a\": ", {}, Reason::Error, 0},
      {"not an object", 200, "[1, 2]", {}, Reason::Error, 0},
      {"throttled with a time",
       429,
       R"({"throttledUntilMs": 1700000123456})",
       {{"Retry-After", "5"}},
       Reason::Throttled,
       1'700'000'123'456},
      {"throttled with only Retry-After",
       429,
       "",
       {{"Retry-After", "17"}},
       Reason::Throttled,
       now + 1000 + 17'000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new object per row, so a throttle from one row does not block the good fetch of the next.
    HttpRemoteConfig config(http_, server_.Url("/config"), [this] { return nowMs_; });
    config.SetDefaults({{"a", "default"}}, {});
    Reply(200, R"({"a": "good"})");
    ASSERT_TRUE(FetchNow(config, true));
    const std::int64_t goodFetch = config.fetchTimeMs();

    // Gives the failure a time of its own; fetchTimeMs still equal to goodFetch then proves that a
    // failed fetch leaves it alone.
    nowMs_ += 1000;
    Reply(c.status, c.body, c.headers);
    EXPECT_FALSE(FetchNow(config, true));
    EXPECT_EQ(config.lastFetchStatus(), RemoteConfig::FetchStatus::Failure);
    EXPECT_EQ(config.lastFailureReason(), c.reason);
    EXPECT_EQ(config.throttledEndTimeMs(), c.throttledUntil);
    EXPECT_EQ(config.fetchTimeMs(), goodFetch);
    EXPECT_EQ(config.AllValues().at("a"), "good");
    nowMs_ = now;
  }
}

TEST_F(RemoteConfigTest, AThrottledClientWaitsWithoutAskingAgain) {
  HttpRemoteConfig config(http_, server_.Url("/config"), [this] { return nowMs_; });
  Reply(429, "", {{"Retry-After", "30"}});
  EXPECT_FALSE(FetchNow(config, false));
  EXPECT_EQ(requests_, 1);
  EXPECT_EQ(config.throttledEndTimeMs(), nowMs_ + 30'000);

  Reply(200, R"({"a": "b"})");
  nowMs_ += 29'000;
  EXPECT_FALSE(FetchNow(config, false));
  EXPECT_EQ(config.lastFailureReason(), RemoteConfig::FailureReason::Throttled);
  EXPECT_EQ(requests_, 1) << "still throttled: the server is not asked";

  // Now 31 seconds after the 429, past its 30, so the server is asked again; success also clears
  // the throttle end and the failure reason.
  nowMs_ += 2'000;
  EXPECT_TRUE(FetchNow(config, true));
  EXPECT_EQ(requests_, 2);
  EXPECT_EQ(config.throttledEndTimeMs(), 0);
  EXPECT_EQ(config.lastFailureReason(), RemoteConfig::FailureReason::None);
}

TEST_F(RemoteConfigTest, WithoutAnAddressAFetchFailsAtALaterFrame) {
  HttpRemoteConfig config(http_, "");
  config.SetDefaults({{"a", "default"}}, {});
  EXPECT_FALSE(FetchNow(config, true));
  EXPECT_EQ(config.lastFetchStatus(), RemoteConfig::FetchStatus::Failure);
  EXPECT_EQ(config.lastFailureReason(), RemoteConfig::FailureReason::Error);
  EXPECT_EQ(config.lastError(), "no services address");
  EXPECT_EQ(config.AllValues().at("a"), "default");
}

// ---- analytics

class LocalAnalyticsTest : public testing::Test {
 protected:
  void SetUp() override {
    server_.routes().Post("/analytics",
                          [this](const httplib::Request& req, httplib::Response& res) {
                            std::lock_guard lock(mutex_);
                            // Counts refused posts too, while batches_ holds just the accepted
                            // bodies; that is how retries are seen.
                            ++attempts_;
                            if (down_) {
                              res.status = 503;
                              return;
                            }
                            batches_.push_back(req.body);
                            res.status = 204;
                          });
    ASSERT_TRUE(server_.Start());
  }

  LocalAnalytics::Options SendingOptions() {
    LocalAnalytics::Options options;
    // The same path on each call, so a second LocalAnalytics made in one test takes over the
    // records left by the first.
    options.file = dir_.path() / "analytics.jsonl";
    options.postUrl = server_.Url("/analytics");
    // A batch is due at three waiting records, or after 10 s on the steady clock for fewer.
    options.batchRecords = 3;
    options.batchSeconds = 10.0;
    return options;
  }

  std::unique_ptr<LocalAnalytics> Make(const LocalAnalytics::Options& options) {
    // Two clocks: the record clock moves on by 1 ms at each reading, giving records distinct
    // rising times, while the batch and retry clock moves just when a test adds to steady_.
    return std::make_unique<LocalAnalytics>(
        http_, options, [this] { return unixMs_++; }, [this] { return steady_; });
  }

  /// Pumps and polls until no batch is under way.
  void Settle(LocalAnalytics& analytics) {
    // Pump is called once, so a test repeats Settle for each further batch it expects.
    analytics.Pump();
    ASSERT_TRUE(PollUntil([&] { http_.Poll(); }, [&] { return !analytics.sending(); }));
  }

  int attempts() {
    std::lock_guard lock(mutex_);
    return attempts_;
  }
  std::vector<std::string> ReceivedLines() {
    std::lock_guard lock(mutex_);
    std::vector<std::string> lines;
    for (const std::string& batch : batches_) {
      for (std::string& line : Lines(batch)) lines.push_back(std::move(line));
    }
    return lines;
  }

  test::TempDir dir_{"analytics-test"};
  LoopbackServer server_;
  HttpClient http_;
  std::int64_t unixMs_ = 1'700'000'000'000;
  double steady_ = 100.0;
  std::mutex mutex_;
  bool down_ = false;
  int attempts_ = 0;
  std::vector<std::string> batches_;
};

TEST_F(LocalAnalyticsTest, EachRecordIsOneJsonLineAndTheFileStaysUnderItsLimit) {
  LocalAnalytics::Options options;
  options.file = dir_.path() / "analytics.jsonl";
  options.fileLimit = 2000;
  auto analytics = Make(options);
  analytics->LogEvent("SceneMenu_PupShop_BtnBDtyS_ClickBtn", "ClickBtn", std::int64_t{1});
  analytics->LogEvent("TimeOpenAdd_ShowTime", "value", 12.5);
  analytics->SetUserProperty("TotalBeginMap", "7");
  // The times end in 000, 001 and 002 because the clock from Make steps on with each record; the
  // integer 1 and the double 12.5 keep their kinds.
  EXPECT_EQ(
      Lines(ReadText(options.file)),
      (std::vector<std::string>{
          R"({"t":1700000000000,"event":"SceneMenu_PupShop_BtnBDtyS_ClickBtn","param":"ClickBtn","value":1})",
          R"({"t":1700000000001,"event":"TimeOpenAdd_ShowTime","param":"value","value":12.5})",
          R"({"t":1700000000002,"property":"TotalBeginMap","value":"7"})"}));

  // Far past the limit: the file never outgrows it, the newest records stay, oldest go first.
  const std::string longName(60, 'E');  // names are kept whole, however long
  // Each record takes about 120 bytes, so 200 of them come to some 24,000, twelve times the limit.
  // Checking after each append catches a file that is over the limit for even one record.
  for (int i = 0; i < 200; ++i) {
    analytics->LogEvent(longName + std::to_string(i), "value", std::int64_t{i});
    ASSERT_LE(fs::file_size(options.file), 2000u) << "after record " << i;
  }
  const std::vector<std::string> lines = Lines(ReadText(options.file));
  ASSERT_FALSE(lines.empty());
  EXPECT_THAT(lines.back(), HasSubstr(longName + "199"));
  for (std::size_t i = 1; i < lines.size(); ++i) {
    EXPECT_LT(nlohmann::json::parse(lines[i - 1])["t"], nlohmann::json::parse(lines[i])["t"]);
  }
  const nlohmann::json report = analytics->ReportSection();
  // Record 7 has long been trimmed from the file, yet the report still counts it: the counts do
  // not follow the file's contents.
  EXPECT_EQ(report[longName + "7"], 1);
  EXPECT_EQ(report["TimeOpenAdd_ShowTime"], 1);
  EXPECT_EQ(report["userProperties"]["TotalBeginMap"], "7");

  analytics->SetCollectionEnabled(false);
  analytics->LogEvent("Dropped", "value", std::int64_t{1});
  EXPECT_FALSE(analytics->ReportSection().contains("Dropped"));
}

TEST_F(LocalAnalyticsTest, BatchesGoOutByCountOrByTimeInOrder) {
  auto analytics = Make(SendingOptions());
  for (int i = 0; i < 7; ++i)
    analytics->LogEvent("E" + std::to_string(i), "value", std::int64_t{i});
  Settle(*analytics);
  Settle(*analytics);
  EXPECT_EQ(ReceivedLines().size(), 6u);
  Settle(*analytics);
  EXPECT_EQ(ReceivedLines().size(), 6u) << "one record waits for the batch time";
  steady_ += 10.0;
  Settle(*analytics);
  const std::vector<std::string> lines = ReceivedLines();
  ASSERT_EQ(lines.size(), 7u);
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(nlohmann::json::parse(lines[static_cast<std::size_t>(i)])["event"],
              "E" + std::to_string(i));
  }
  EXPECT_EQ(analytics->unsentCount(), 0u);
}

TEST_F(LocalAnalyticsTest, ABatchStaysUnderItsByteLimitYetCarriesAnOversizedRecord) {
  auto analytics = Make(SendingOptions());
  // Two such names take the limit less 400 bytes, leaving room for the JSON around them; a third
  // would add nearly half the limit again.
  const std::string big(LocalAnalytics::kMaxBatchBytes / 2 - 200, 'x');
  const std::string huge(LocalAnalytics::kMaxBatchBytes + 10, 'y');
  // Four waiting records make the first batch due by count, though the byte limit lets just two of
  // them in.
  for (const std::string* name : {&big, &big, &big, &huge}) {
    analytics->LogEvent(*name, "value", std::int64_t{1});
  }
  Settle(*analytics);  // two big records fit, the third does not
  Settle(*analytics);  // two left, fewer than a batch: they wait for the batch time
  // The third big record goes out by time; the huge one does not fit beside it and waits for the
  // next 10 s.
  steady_ += 10.0;
  Settle(*analytics);
  steady_ += 10.0;
  Settle(*analytics);
  std::lock_guard lock(mutex_);
  ASSERT_EQ(batches_.size(), 3u);
  EXPECT_EQ(Lines(batches_[0]).size(), 2u);
  EXPECT_EQ(Lines(batches_[1]).size(), 1u);
  EXPECT_EQ(Lines(batches_[2]).size(), 1u) << "a record larger than the limit goes alone";
  for (const std::string& batch : std::vector(batches_.begin(), batches_.end() - 1)) {
    EXPECT_LE(batch.size(), LocalAnalytics::kMaxBatchBytes);
  }
}

TEST_F(LocalAnalyticsTest, NothingIsLostWhileTheServerIsDownEvenAcrossRuns) {
  down_ = true;
  {
    auto analytics = Make(SendingOptions());
    for (int i = 0; i < 5; ++i)
      analytics->LogEvent("E" + std::to_string(i), "value", std::int64_t{i});
    Settle(*analytics);
    EXPECT_EQ(attempts(), 1);
    Settle(*analytics);
    EXPECT_EQ(attempts(), 1) << "a failed batch waits before it is tried again";
    // These 5 s are enough for a second try, but the next 5 s are not enough for a third, so the
    // wait has grown beyond 5 s.
    steady_ += 5.0;
    Settle(*analytics);
    EXPECT_EQ(attempts(), 2);
    steady_ += 5.0;
    Settle(*analytics);
    EXPECT_EQ(attempts(), 2) << "and waits longer each time";
    EXPECT_EQ(analytics->unsentCount(), 5u);
  }

  down_ = false;
  {
    auto analytics = Make(SendingOptions());
    EXPECT_EQ(analytics->unsentCount(), 5u);
    // Three records go by count; the two left go at the latest once 10 s have passed.
    Settle(*analytics);
    Settle(*analytics);
    steady_ += 10.0;
    Settle(*analytics);
    EXPECT_EQ(analytics->unsentCount(), 0u);
  }
  const std::vector<std::string> lines = ReceivedLines();
  // Five lines with the values 0 to 4 in order: nothing was lost by the failed posts and nothing
  // was accepted twice.
  ASSERT_EQ(lines.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(nlohmann::json::parse(lines[static_cast<std::size_t>(i)])["value"], i);
  }
  // Delivered lines stay in the file but are never sent again.
  auto again = Make(SendingOptions());
  EXPECT_EQ(again->unsentCount(), 0u);
  EXPECT_EQ(Lines(ReadText(dir_.path() / "analytics.jsonl")).size(), 5u);
}

// ---- cloud storage and the holder

TEST(HttpCloudStorageTest, PathSegmentsAreEncodedAndNoneClimbsOut) {
  struct Case {
    const char* path;
    const char* route;  // nullptr: refused
  };
  // The slash stays a separator while the segments are encoded: a space gives %20, + gives %2B and
  // % gives %25. An empty segment is refused at the start, in the middle, at the end or as the
  // whole path.
  const Case cases[] = {
      {"Android/MapKind/MapKind.json", "Android/MapKind/MapKind.json"},
      {"Android/Resources/5/a b+c%.up", "Android/Resources/5/a%20b%2Bc%25.up"},
      {"totalsprites.json", "totalsprites.json"},
      {"Android/Resources/../../etc/passwd", nullptr},
      {"Android/./x", nullptr},
      {"/abs", nullptr},
      {"a//b", nullptr},
      {"a/", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const auto route = HttpCloudStorage::EncodePath(c.path);
    EXPECT_EQ(route.has_value(), c.route != nullptr);
    if (route && c.route) {
      EXPECT_EQ(*route, c.route);
    }
  }
}

TEST(OnlineServicesTest, StorageRoutesUnderTheBaseAddressAndFailsWithoutOne) {
  test::TempDir dir("services-test");
  LoopbackServer server;
  std::vector<std::string> asked;
  std::mutex mutex;
  server.routes().Get(
      R"(/base/storage/(.*))", [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex);
        // matches[1] is the part after storage/, already decoded, so the space in "Map Kind" comes
        // back as a space.
        asked.push_back(req.matches[1]);
        res.set_content("bytes of " + std::string(req.matches[1]), "application/octet-stream");
      });
  ASSERT_TRUE(server.Start());

  OnlineServicesOptions options;
  options.baseUrl = server.Url("/base");  // the '/' is added
  options.dataDir = dir.path();
  OnlineServices services(options);
  EXPECT_EQ(OnlineServices::Current(), &services);
  EXPECT_TRUE(services.configured());
  EXPECT_EQ(services.baseUrl(), server.Url("/base/"));
  EXPECT_EQ(services.UrlOf("config"), server.Url("/base/config"));

  HttpResult bytes, file, climbing, tooBig;
  int calls = 0;
  // Makes a callback that fills the given result and counts it, so one counter tells when the four
  // calls are finished, in whatever order. The counter and the result are held by reference and
  // must outlive the request.
  const auto into = [&calls](HttpResult& out) {
    return [&calls, &out](HttpResult r) {
      ++calls;
      out = std::move(r);
    };
  };
  services.cloudStorage().GetBytes("Android/Map Kind/a.json", 1000, into(bytes));
  services.cloudStorage().GetFile("Android/Resources/5/d.up", dir.path() / "d.up", -1, 10, {},
                                  into(file));
  services.cloudStorage().GetBytes("Android/../../secret", 1000, into(climbing));
  // Refused for its size after reaching the server, unlike the climbing path, so asked holds three
  // of the four calls.
  services.cloudStorage().GetBytes("Android/MapKind/MapKind.json", 4, into(tooBig));
  ASSERT_TRUE(PollUntil([&] { services.BeginFrame(); }, [&] { return calls == 4; }));
  EXPECT_TRUE(bytes.ok) << bytes.error;
  EXPECT_EQ(std::string(bytes.body.begin(), bytes.body.end()), "bytes of Android/Map Kind/a.json");
  EXPECT_TRUE(file.ok) << file.error;
  EXPECT_EQ(ReadText(dir.path() / "d.up"), "bytes of Android/Resources/5/d.up");
  EXPECT_FALSE(climbing.ok);
  EXPECT_THAT(climbing.error, HasSubstr("'..'"));
  EXPECT_FALSE(tooBig.ok);
  EXPECT_THAT(tooBig.error, HasSubstr("limit of 4"));
  {
    std::lock_guard lock(mutex);
    EXPECT_EQ(asked.size(), 3u) << "the climbing path never reached the server";
  }

  // A second holder without an address is the current one while it lives.
  {
    OnlineServices offline(OnlineServicesOptions{});
    // The newer holder takes over while the first still lives, and the check after this block
    // shows that its destruction hands the place back.
    EXPECT_EQ(OnlineServices::Current(), &offline);
    EXPECT_FALSE(offline.configured());
    EXPECT_EQ(offline.UrlOf("config"), "");
    HttpResult result;
    int offlineCalls = 0;
    offline.cloudStorage().GetBytes("a.json", 10, [&](HttpResult r) {
      ++offlineCalls;
      result = std::move(r);
    });
    EXPECT_EQ(offlineCalls, 0);
    ASSERT_TRUE(PollUntil([&] { offline.BeginFrame(); }, [&] { return offlineCalls == 1; }));
    EXPECT_EQ(result.error, "no services address");
  }
  EXPECT_EQ(OnlineServices::Current(), &services);
}

TEST(OnlineServicesTest, AnAddressThatIsNotHttpIsNoneAndALoopbackOneIsReachable) {
  // Two have another scheme and the third has none, so a host and port alone do not count as an
  // address.
  for (const char* bad : {"ftp://127.0.0.1/", "file:///tmp/x", "127.0.0.1:8080"}) {
    OnlineServicesOptions options;
    options.baseUrl = bad;
    OnlineServices services(options);
    EXPECT_FALSE(services.configured()) << bad;
  }

  Engine engine(Engine::Options{1, "", ""});
  Application app(engine);
  OnlineServicesOptions options;
  options.baseUrl = "http://127.0.0.1:1/";
  OnlineServices services(options);
  EXPECT_EQ(app.internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
  app.SetReachabilityOverride(NetworkReachability::NotReachable);
  EXPECT_EQ(app.internetReachability(), NetworkReachability::NotReachable) << "the override wins";
}

}  // namespace
}  // namespace engine
