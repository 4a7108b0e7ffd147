/*
 * Plays whole starts of the game against a cloud folder on disk and checks which bundles are asked
 * for, which files and stamps stay behind and which scene names the loaded content gives. A test
 * publishes bundles into the cloud folder, makes a run and steps its frames until the content is
 * loaded. The save folder outlives a run, so a second run in the same test stands for the next
 * start and meets what the first one left there. Emptying that folder gives a first start again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "tests/game/content/OnlineFixture.h"

namespace ZOLT::MARBLE {
namespace {

using namespace content_test;

class ContentUpdateFlowTest : public UpdateFlowFixture {
 protected:
  fs::path cloud() const { return scratch_.path() / "cloud"; }
  /// A run whose services are in; `online` false: no services address.
  std::unique_ptr<OnlineRun> Run(bool online = true) {
    // The managers are reached through static members, so what an earlier run left in them has to
    // go before the new run is built.
    ResetGameState();
    return std::make_unique<OnlineRun>(packaged_.out(), data(), cloud(), online);
  }
  // Keeps the order of the requests and any repeats, so one comparison with a list shows order,
  // retries and double fetches; stamp requests end in .json and drop out.
  std::vector<std::string> BundleRequests(const OnlineRun& run) const {
    std::vector<std::string> paths;
    for (const auto& path : run.cloud.requests()) {
      if (path.ends_with(".up")) paths.push_back(path);
    }
    return paths;
  }
};

TEST_F(ContentUpdateFlowTest, FirstRunFetchesEachChangedBundleOnceInOrderThenNothingMore) {
  PublishBundles(remote_, cloud());
  std::vector<std::string> expected;
  for (auto name : MMDownLoadSceneManager::ALLFILEUP) {
    expected.push_back(BundleCloudPath(remote_, std::string(name)));
  }
  std::string version;
  {
    auto run = Run();
    // Three frames bring the start into the walk without ending it. The assertion below guards
    // this, as the two repeated calls would prove nothing once the walk is over.
    run->driver.Step(3);
    // The walk is under way: asking again starts no second one.
    ASSERT_TRUE(MMDownLoadSceneManager::Instance()->IsUpdating());
    MMDownLoadSceneManager::Instance()->BtnCheckAllBeginGame();
    MMDownLoadSceneManager::Instance()->RecondFireBase();
    ASSERT_TRUE(run->StepUntilLoaded()) << StartupError::Message();
    EXPECT_EQ(BundleRequests(*run), expected);
    EXPECT_EQ(MMDownLoadSceneManager::SceneMenu, "FixtureMenu2");  // the downloaded bundle
    EXPECT_EQ(ReadBytes(Saved("menuscene")), ReadBytes(remote_.BundleFile("menuscene")));
    const auto& stored = MMDataManager::Instance().DictAssetBundles();
    EXPECT_EQ(stored.size(), 8u);
    // A stamp is the MD5 of the bundle file as published, so it can be worked out here without
    // reading the cloud's own stamp.
    EXPECT_EQ(stored.at("menuscene"),
              engine::encoding::Md5Hex(ReadBytes(remote_.BundleFile("menuscene"))));
    version = run->app.version();
    EXPECT_EQ(MMDataManager::Instance().VersionAsset(), version);
  }
  {
    // The next start finds every stamp equal, and the packaged copy does not undo the
    // download.
    auto run = Run();
    ASSERT_TRUE(run->StepUntilLoaded());
    // The run did ask the cloud, so the empty bundle list below means that nothing was due, not
    // that the services were out of use.
    EXPECT_EQ(run->cloud.CountOf("Android/AssetBundles/2/2.json"), 1);
    EXPECT_TRUE(BundleRequests(*run).empty());
    EXPECT_EQ(MMDownLoadSceneManager::SceneMenu, "FixtureMenu2");
    EXPECT_EQ(MMDataManager::Instance().VersionAsset(), version);
  }
  // A scene published later arrives on the next start, alone.
  fs::rename(remote_.source() / "scenes" / "loadscene" / "FixtureLoad.json",
             remote_.source() / "scenes" / "loadscene" / "FixtureLoad2.json");
  // Only the load scene's source differs, so the rebuild has to give the other bundles the same
  // bytes; otherwise their stamps would change and they would be fetched too.
  remote_.Build();
  PublishBundles(remote_, cloud());
  {
    auto run = Run();
    ASSERT_TRUE(run->StepUntilLoaded());
    EXPECT_EQ(BundleRequests(*run),
              std::vector<std::string>{BundleCloudPath(remote_, "loadscene")});
    EXPECT_EQ(MMDownLoadSceneManager::SceneLoad, "FixtureLoad2");
  }
}

TEST_F(ContentUpdateFlowTest, AFailedTransferKeepsTheOldFileAndItsStampAndIsFetchedNextTime) {
  // A transfer that breaks gets five tries in all before the walk gives up, while "notfound" is a
  // final answer and is not asked for again.
  const struct {
    const char* kind;
    int tries;  // of the failing file
  } cases[] = {{"cutoff", 5}, {"stall", 5}, {"error", 5}, {"down", 5}, {"notfound", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    // Each kind needs a first start: the second run of the case before has fetched the new
    // bundles, and with those in place no transfer would be left to fail.
    fs::remove_all(data());
    fs::remove_all(cloud());
    fs::create_directories(data());
    PublishBundles(remote_, cloud());
    { Run(false)->StepUntilLoaded(); }  // a run without services puts the packaged files here
    const auto before = ReadBytes(Saved("menuscene"));
    const std::string menu = BundleCloudPath(remote_, "menuscene");
    {
      auto run = Run();
      // The menu bundle is second in the walk, so one bundle is done before the fault and the
      // others are still to come. The fault belongs to this run's cloud, and the next run is free
      // of it.
      run->cloud.AddFault({menu, c.kind});
      ASSERT_TRUE(run->StepUntilLoaded()) << StartupError::Message();
      EXPECT_EQ(run->cloud.CountOf(menu), c.tries);
      // The walk stops there: the game goes on with the content it has.
      EXPECT_EQ(run->cloud.CountOf(BundleCloudPath(remote_, "loadscene")), 0);
      EXPECT_EQ(MMDownLoadSceneManager::SceneMenu, "FixtureMenu");
      EXPECT_EQ(ReadBytes(Saved("menuscene")), before);
      const auto& stored = MMDataManager::Instance().DictAssetBundles();
      // Were the new stamp stored with the old file, the next start would find it equal and never
      // fetch the bundle.
      EXPECT_NE(stored.at("menuscene"),
                engine::encoding::Md5Hex(ReadBytes(remote_.BundleFile("menuscene"))));
      EXPECT_EQ(stored.count("resourcescene"), 1u);
      EXPECT_NE(MMDataManager::Instance().VersionAsset(), run->app.version());
    }
    {
      auto run = Run();
      ASSERT_TRUE(run->StepUntilLoaded());
      // The bundle finished before the fault is not fetched again: the walk picks up at the one
      // that failed.
      EXPECT_EQ(run->cloud.CountOf(BundleCloudPath(remote_, "resourcescene")), 0);
      EXPECT_EQ(run->cloud.CountOf(menu), 1);
      EXPECT_EQ(MMDownLoadSceneManager::SceneMenu, "FixtureMenu2");
    }
  }
}

TEST_F(ContentUpdateFlowTest, ServerDownSaysSoOnceAndStartsOnThePackagedContent) {
  PublishBundles(remote_, cloud());
  // Made before the run so that it also catches messages from the first frames.
  LogCapture log;
  auto run = Run();
  run->cloud.AddFault({"", "down"});
  // The limit of 3600 frames lies far above the 60 allowed below, so a start that waits too long
  // still reports how long it took.
  const int frames =
      run->driver.StepUntil([] { return MMDownLoadSceneManager::AssetData() != nullptr; }, 60 * 60);
  EXPECT_LE(frames, 60);  // the failed stamp fetches end the wait
  EXPECT_FALSE(StartupError::HasError()) << StartupError::Message();
  EXPECT_EQ(MMDownLoadSceneManager::SceneMenu, "FixtureMenu");
  EXPECT_TRUE(BundleRequests(*run).empty());
  EXPECT_EQ(log.Count("Online services unreachable"), 1);
  // Loaded content does not yet mean a running scene, so more frames are stepped until the first
  // packaged scene is active.
  run->driver.StepUntil([&] { return run->engine.scenes().activeSceneName() == "FixtureResource"; },
                        300);
  EXPECT_EQ(run->engine.scenes().activeSceneName(), "FixtureResource");
}

TEST_F(ContentUpdateFlowTest, AMissingCloudStampLeavesThatBundleAsItIs) {
  PublishBundles(remote_, cloud(), {"resourcescene", "loadscene"});
  auto run = Run();
  ASSERT_TRUE(run->StepUntilLoaded());
  EXPECT_EQ(BundleRequests(*run),
            (std::vector<std::string>{BundleCloudPath(remote_, "resourcescene"),
                                      BundleCloudPath(remote_, "loadscene")}));
  // The menu bundle comes between the two published ones, so a missing stamp skips a bundle, where
  // a failed transfer ends the walk.
  EXPECT_EQ(MMDownLoadSceneManager::SceneMenu, "FixtureMenu");
  EXPECT_EQ(MMDataManager::Instance().VersionAsset(), run->app.version());
}

TEST_F(ContentUpdateFlowTest, AnnouncedDataVersionIsOnePathPartOrNothingIsFetched) {
  PublishBundles(packaged_, cloud());
  // A space or a question mark is still part of one folder name and is asked for as written. A
  // slash or ".." could lead out of the version's folder, so those cases expect no request.
  const struct {
    const char* version;
    const char* asked;  // the data request, "" for none
  } cases[] = {{"6", "Android/Resources/6/"},
               {"6 beta?", "Android/Resources/6 beta?/"},
               {"..", ""},
               {"../6", ""},
               {"6/..", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    fs::remove_all(data());
    fs::create_directories(data());
    std::string version;
    {
      auto run = Run();
      version = run->app.version();
      run->StepUntilLoaded();
      MMDataManager::Instance().VersionAsset(version);  // the bundles are current
    }
    ResetGameState();
    // Built by hand because Run() has no way to pass the announced versions, which map the
    // program's version, learned from the first run, to a data version.
    OnlineRun run(packaged_.out(), data(), cloud(), true, {{version, c.version}});
    MMFireBaseDataTestAccess::AnnounceData(*MMFireBaseData::Instance());
    ASSERT_TRUE(run.StepUntilLoaded()) << StartupError::Message();
    std::vector<std::string> asked;
    for (const auto& path : run.cloud.requests()) {
      if (path.starts_with("Android/Resources/")) asked.push_back(path);
    }
    if (*c.asked) {
      ASSERT_EQ(asked.size(), 1u);  // the server has no such file: asked once
      EXPECT_TRUE(asked[0].starts_with(c.asked)) << asked[0];
    } else {
      EXPECT_TRUE(asked.empty());
    }
    EXPECT_FALSE(StartupError::HasError());
  }
}

TEST_F(ContentUpdateFlowTest, WithoutServicesStartUpLoadsAtOnceAndAsksNothing) {
  PublishBundles(remote_, cloud());
  auto run = Run(false);
  // One frame is enough, as there is no answer to wait for. Newer bundles lie in the cloud folder,
  // yet the request list has to stay empty.
  run->driver.Step();
  EXPECT_NE(MMDownLoadSceneManager::AssetData(), nullptr);
  EXPECT_TRUE(run->cloud.requests().empty());
}

}  // namespace
}  // namespace ZOLT::MARBLE
