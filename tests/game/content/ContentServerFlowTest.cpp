#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/services/OnlineServices.h"
#include "tests/game/content/OnlineFixture.h"
#include "tools/contentserver/ContentServer.h"

namespace ZOLT::MARBLE {
namespace {

using namespace content_test;
using contentserver::FaultRule;

/// The update flow against the project's content server on loopback, through the online
/// services as the program makes them for --services.
class ContentServerFlowTest : public UpdateFlowFixture {
 protected:
  void SetUp() override {
    UpdateFlowFixture::SetUp();
    PublishBundles(remote_, root() / "storage");
    // The configuration announces the data version the game has, so only bundles move.
    std::string version;
    {
      engine::Engine probe;
      version = engine::Application(probe).version();
    }
    WriteText(root() / "config.json",
              R"({"stable_version_data": {"android": {")" + version + R"(": 1}}})");
    ASSERT_EQ(server_.Start({.root = root()}), "");
    url_ = server_.baseUrl();  // kept: the game still has the address once the server stops
  }
  void TearDown() override {
    server_.Stop();
    UpdateFlowFixture::TearDown();
  }

  fs::path root() const { return scratch_.path() / "server"; }
  std::string Route(const std::string& bundle) const {
    return "storage/" + BundleCloudPath(remote_, bundle);
  }
  /// The bundle routes the server answered since `from` (an index into its log).
  std::vector<std::string> BundleGets(std::size_t from = 0) const {
    std::vector<std::string> routes;
    const auto log = server_.RequestLog();
    for (std::size_t i = from; i < log.size(); ++i) {
      if (log[i].route.ends_with(".up")) routes.push_back(log[i].route);
    }
    return routes;
  }
  /// One start of the game with the services at the server's address (none when `online` is
  /// false), run until the content is loaded. Frames are paced a little so the server's
  /// answers, which take real time, arrive within the flow's waits as they would on a device.
  void Start(bool online, const std::function<void(OnlineRun&)>& check) {
    ResetGameState();
    OnlineRun run(packaged_.out(), data(), scratch_.path() / "unused", false);
    std::optional<engine::OnlineServices> services;
    if (online) {
      engine::OnlineServicesOptions options;
      options.baseUrl = url_;
      services.emplace(std::move(options));
      run.engine.AddSystem(&*services);
    }
    for (int frame = 0; frame < 60 * 120; ++frame) {
      run.driver.Step();
      const MMDownLoadSceneManager* manager = MMDownLoadSceneManager::Instance();
      if (StartupError::HasError() ||
          (MMDownLoadSceneManager::AssetData() && manager && !manager->IsUpdating())) {
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(StartupError::HasError()) << StartupError::Message();
    EXPECT_NE(MMDownLoadSceneManager::AssetData(), nullptr);
    check(run);
    if (services) run.engine.RemoveSystem(&*services);
  }

  contentserver::ContentServer server_;
  std::string url_;
};

TEST_F(ContentServerFlowTest, ChangedBundlesArriveOnceInOrderACutOneIsKeptOutAndComesNextTime) {
  Start(false, [](OnlineRun&) {});  // the packaged files are in the save folder
  const auto packagedMenu = ReadBytes(Saved("menuscene"));

  // First start: the menu bundle is cut off every time, the walk stops there.
  server_.SetFaults({{Route("menuscene"), FaultRule::Kind::Cutoff}});
  Start(true, [&](OnlineRun& run) {
    EXPECT_EQ(BundleGets(), (std::vector<std::string>{Route("resourcescene"), Route("menuscene"),
                                                      Route("menuscene"), Route("menuscene"),
                                                      Route("menuscene"), Route("menuscene")}));
    EXPECT_EQ(MMDownLoadSceneManager::SceneMenu, "FixtureMenu");
    EXPECT_EQ(ReadBytes(Saved("menuscene")), packagedMenu);
    EXPECT_NE(MMDataManager::Instance().VersionAsset(), run.app.version());
  });

  // Next start, a stall once on the load scene: the rest arrives, each bundle once more at
  // most, in order.
  server_.SetFaults({{Route("loadscene"), FaultRule::Kind::Stall, 1, 300}});
  std::size_t mark = server_.RequestLog().size();
  Start(true, [&](OnlineRun& run) {
    std::vector<std::string> expected = {Route("menuscene"), Route("loadscene"),
                                         Route("loadscene")};
    for (const char* name :
         {"tutorialscene", "gamesceneadventure", "gamescene", "duplicate", "resourcemap"}) {
      expected.push_back(Route(name));
    }
    EXPECT_EQ(BundleGets(mark), expected);
    EXPECT_EQ(MMDownLoadSceneManager::SceneMenu, "FixtureMenu2");
    EXPECT_EQ(MMDataManager::Instance().VersionAsset(), run.app.version());
  });
  for (const auto& entry : fs::directory_iterator(data())) {
    EXPECT_EQ(entry.path().string().find(".part"), std::string::npos) << entry.path();
  }

  // A start after that asks for no bundle; with the server gone it starts all the same.
  mark = server_.RequestLog().size();
  Start(true, [&](OnlineRun&) { EXPECT_TRUE(BundleGets(mark).empty()); });
  server_.Stop();
  LogCapture log;
  Start(true, [&](OnlineRun&) { EXPECT_EQ(MMDownLoadSceneManager::SceneMenu, "FixtureMenu2"); });
  EXPECT_EQ(log.Count("Online services unreachable"), 1);
}

}  // namespace
}  // namespace ZOLT::MARBLE
