// The engine's online services (what the game uses) against the project's own content server:
// the configuration, the cloud files and the analytics batches, and the server's faults.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "engine/net/HttpClient.h"
#include "engine/services/Analytics.h"
#include "engine/services/CloudStorage.h"
#include "engine/services/OnlineServices.h"
#include "engine/services/RemoteConfig.h"
#include "tests/engine/TempDir.h"
#include "tools/contentserver/ContentServer.h"

namespace contentserver {
namespace {

namespace fs = std::filesystem;

// Runs the engine's OnlineServices against a content server on a temporary root, with a second
// folder for the client's own data. Callbacks arrive during BeginFrame(), so Fetch() and GetFile()
// start a request and turn frames until it has answered. One test follows the good path, ending
// with the analytics batch that goes out when the services are destroyed; the other sets faults on
// the server and checks what the client reports and which files and values it keeps.
void WriteText(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class OnlineServicesServerTest : public testing::Test {
 protected:
  void SetUp() override {
    // Here stable_version_data is a JSON object, not a string; the client hands it out as compact
    // text without spaces.
    WriteText(root_.path() / "config.json",
              R"({"stable_version_data": {"android": {"0.1.0": 3}}, "link_resources": ""})");
    WriteText(root_.path() / "storage/Android/MapKind/MapKind.json", R"({"1": "abc"})");
    WriteText(root_.path() / "storage/Android/Resources/3/data.up", std::string(20000, 'd'));
    // The server has to be running before the options are filled, as they take its base URL.
    ASSERT_EQ(server_.Start({.root = root_.path()}), "");
    engine::OnlineServicesOptions options;
    options.baseUrl = server_.baseUrl();
    options.dataDir = data_.path();
    services_ = std::make_unique<engine::OnlineServices>(options);
  }

  /// Frames (BeginFrame) until `done`, or 10 s.
  template <typename Pred>
  bool FramesUntil(Pred done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      services_->BeginFrame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  bool Fetch() {
    int calls = 0;
    bool activated = false;
    services_->remoteConfig().FetchAndActivate([&](bool ok) {
      ++calls;
      activated = ok;
    });
    // Waits for exactly one call: two callbacks within one frame would step past 1 and fail the
    // wait.
    EXPECT_TRUE(FramesUntil([&] { return calls == 1; }));
    return activated;
  }

  engine::HttpResult GetFile(const std::string& cloudPath, const fs::path& target) {
    engine::HttpResult result;
    bool done = false;
    // Cloud paths leave out "storage/", which the client adds: "Android/MapKind/..." is served
    // from root/storage/Android/MapKind, and a fault rule must name the path with that prefix.
    services_->cloudStorage().GetFile(cloudPath, target, -1, 10, {}, [&](engine::HttpResult r) {
      result = std::move(r);
      done = true;
    });
    EXPECT_TRUE(FramesUntil([&] { return done; }));
    return result;
  }

  // The services are declared last and so destroyed first, while the server is still there to take
  // their final batch.
  engine::test::TempDir root_{"services-server-root"};
  engine::test::TempDir data_{"services-server-data"};
  ContentServer server_;
  std::unique_ptr<engine::OnlineServices> services_;
};

TEST_F(OnlineServicesServerTest, ConfigurationFilesAndAnalyticsGoThroughTheRealServer) {
  ASSERT_TRUE(Fetch());
  EXPECT_EQ(services_->remoteConfig().AllValues().at("stable_version_data"),
            R"({"android":{"0.1.0":3}})");

  const engine::HttpResult file =
      GetFile("Android/Resources/3/data.up", data_.path() / "down" / "data.up");
  EXPECT_TRUE(file.ok) << file.error;
  EXPECT_EQ(ReadText(data_.path() / "down" / "data.up"), std::string(20000, 'd'));

  for (int i = 0; i < 3; ++i) {
    services_->analytics().LogEvent("SceneMenu_Opening", "Opening", std::int64_t{1});
  }
  services_->analytics().SetUserProperty("TotalBeginMap", "2");
  services_.reset();  // the batch sent at shutdown
  // Three events under one name count 3, while the property brings the records to 4. Both are read
  // straight after the reset, so the batch must have been delivered before the destructor
  // returned.
  EXPECT_EQ(server_.AnalyticsCounts()["SceneMenu_Opening"], 3);
  EXPECT_EQ(server_.AnalyticsRecords().size(), 4u);
}

TEST_F(OnlineServicesServerTest, TheServersFaultsArriveAsTheGameExpectsThem) {
  // A throttled configuration names when to ask again; the active values stay the defaults.
  server_.SetFaults({FaultRule{"config", FaultRule::Kind::Throttle, 1, 30000}});
  services_->remoteConfig().SetDefaults({{"link_resources", "default"}}, {});
  // Taken before the request, so the end time reported must lie about 30'000 ms later; the check
  // below allows one second less.
  const auto before = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
  EXPECT_FALSE(Fetch());
  EXPECT_EQ(services_->remoteConfig().lastFailureReason(),
            engine::RemoteConfig::FailureReason::Throttled);
  EXPECT_GE(services_->remoteConfig().throttledEndTimeMs(), before + 29000);
  EXPECT_EQ(services_->remoteConfig().AllValues().at("link_resources"), "default");

  // A file cut off halfway leaves the old one in place.
  const fs::path target = data_.path() / "MapKind.json";
  WriteText(target, "old");
  // Cuts off one request only, so the same call repeated below replaces the old file.
  server_.SetFaults({FaultRule{"storage/", FaultRule::Kind::Cutoff, 1, 0}});
  EXPECT_FALSE(GetFile("Android/MapKind/MapKind.json", target).ok);
  EXPECT_EQ(ReadText(target), "old");
  const engine::HttpResult again = GetFile("Android/MapKind/MapKind.json", target);
  EXPECT_TRUE(again.ok) << again.error;
  EXPECT_EQ(ReadText(target), R"({"1": "abc"})");

  // A missing file is a 404; a path that climbs out never reaches the server.
  EXPECT_EQ(GetFile("Android/MapKind/none.json", target).status, 404);
  // An unchanged log size shows that the client itself refused the path, without sending a
  // request.
  const std::size_t asked = server_.RequestLog().size();
  EXPECT_FALSE(GetFile("Android/../config.json", target).ok);
  EXPECT_EQ(server_.RequestLog().size(), asked);
}

}  // namespace
}  // namespace contentserver
