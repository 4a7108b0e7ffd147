/*
 * Drives the background and map kind downloads frame by frame against a temporary data folder and
 * a folder-backed cloud double. A test places local packs, cloud packs and cloud stamps first,
 * then starts a walk and steps the driver until the walk reports its end. It then compares the
 * requests made, the numbers fetched, the files on disk and the stamps left in MMDataManager. That
 * manager and MMDownloadManager are shared singletons, so game state is reset around each test and
 * stamps are set only once a run exists.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/AssetBundleWriter.h"
#include "engine/render/Sprite.h"
#include "game/content/Encrypt.h"
#include "game/content/MMDownloadBackGround.h"
#include "game/content/MMDownloadMapKind.h"
#include "game/map/MMButtonMap.h"
#include "tests/game/content/OnlineFixture.h"

namespace ZOLT::MARBLE {
namespace {

using namespace content_test;
using StringMap = std::map<std::string, std::string>;

// Holds the scratch folders and the helpers that fill them. The local side lives under data and
// the cloud side under cloud, so a picture can be present on either one, on both or on neither.
class MMDownloadManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGameState();
    packaged_.Build();
    fs::create_directories(data());
    fs::create_directories(cloud());
  }
  void TearDown() override { ResetGameState(); }

  fs::path data() const { return scratch_.path() / "data"; }
  fs::path cloud() const { return scratch_.path() / "cloud"; }

  /// A run on the fixture's content with the cloud double, before any frame; the stored
  /// stamps are set first.
  std::unique_ptr<OnlineRun> Run(const StringMap& storedBackGrounds = {},
                                 const StringMap& storedMapKinds = {}) {
    // Reset comes before the run is built, and the stamps go in after it, so they land in the
    // state that the run uses. An empty map is skipped, which leaves that dictionary as the fresh
    // run has it.
    ResetGameState();
    auto run = std::make_unique<OnlineRun>(packaged_.out(), data(), cloud(), true);
    if (!storedBackGrounds.empty()) MMDataManager::Instance().DictBackGrounds(storedBackGrounds);
    if (!storedMapKinds.empty()) MMDataManager::Instance().DictMapKinds(storedMapKinds);
    return run;
  }

  /// An enciphered picture pack holding the sprite named n.
  static std::vector<uint8_t> Pack(int n) {
    engine::AssetBundleWriter writer;
    writer.Add(engine::AssetKind::Sprite, std::to_string(n),
               ReadBytes(fs::path(TEST_CONTENT_DIR) / "resources" / "dot.png"));
    auto bytes = writer.Finish("pack" + std::to_string(n));
    // The plain bundle is passed through DecryptBytes to get the enciphered form, which relies on
    // the cipher undoing itself when it is applied twice. It works in place, so bytes must hold
    // the finished bundle by now.
    UTILS::Encrypt::DecryptBytes(bytes);
    return bytes;
  }
  static void Put(const fs::path& file, const std::vector<uint8_t>& bytes) {
    fs::create_directories(file.parent_path());
    WriteBytes(file, bytes);
  }
  // LocalFile already gives a full path, whereas CloudPathOf is relative and has to be joined to
  // the cloud folder.
  void PutLocal(const MMDownloadStorage& storage, int n) { Put(storage.LocalFile(n), Pack(n)); }
  void PutCloud(const MMDownloadStorage& storage, int n) {
    Put(cloud() / storage.CloudPathOf(n), Pack(n));
  }
  // The folder name is used twice: "BackGround" writes Android/BackGround/BackGround.json. A test
  // that leaves this out has no stamp file in the cloud.
  void CloudStamps(const std::string& folder, const std::string& json) {
    WriteText(cloud() / "Android" / folder / (folder + ".json"), json);
  }
  // Both ends are included, so Stamps(1, 3, "a") gives keys "1", "2" and "3". Keys are text, as in
  // the stored dictionaries and the JSON.
  static StringMap Stamps(int from, int to, const std::string& stamp) {
    StringMap map;
    for (int n = from; n <= to; ++n) map[std::to_string(n)] = stamp;
    return map;
  }
  static std::string Json(const StringMap& map) { return nlohmann::json(map).dump(); }

  PackFixture packaged_;
  TempDir scratch_;
};

TEST_F(MMDownloadManagerTest, WalkOverCurrentPicturesTriesOnePastCountStopAndStopsAtTheMissingOne) {
  const StringMap stamps = Stamps(0, 4, "a");
  auto run = Run(stamps);
  MMDownloadManager* manager = MMDownloadManager::Instance();
  MMDownloadBackGround& backgrounds = manager->dlBackGround();
  for (int n = 0; n <= 4; ++n) PutLocal(backgrounds, n);
  CloudStamps("BackGround", Json(stamps));

  // Pictures 0 to 4 are on disk with equal stamps on both sides, so none of them needs a request.
  // The walk still tries number 5, which the cloud does not have, and that miss ends it.
  backgrounds.InitSpriteBG(4);
  run->driver.StepUntil([&] { return !backgrounds.IsWalking(); }, 600);
  std::vector<std::string> asked;  // the start-up's own bundle check asks for its stamps too
  for (const auto& path : run->cloud.requests()) {
    if (path.starts_with("Android/BackGround/")) asked.push_back(path);
  }
  EXPECT_EQ(asked, (std::vector<std::string>{"Android/BackGround/BackGround.json",
                                             backgrounds.CloudPathOf(5)}));
  // A miss counts neither as a fetched number nor as a download, so the flag stays false and no
  // stamp for 5 is added.
  EXPECT_TRUE(backgrounds.fetchedNumbers().empty());
  EXPECT_FALSE(backgrounds.downloaded);
  EXPECT_EQ(MMDataManager::Instance().DictBackGrounds(), stamps);  // nothing fetched, unchanged
}

TEST_F(MMDownloadManagerTest, EmptyStoredStampsAreSeededAndPicturesLoadUpToTheFirstGap) {
  auto run = Run();
  MMDownloadManager* manager = MMDownloadManager::Instance();
  manager->DownloadCheckSum();
  // Before the cloud answers.
  EXPECT_EQ(manager->DictLocalBackGrounds(), Stamps(0, 4, "0"));
  EXPECT_EQ(manager->DictLocalMapKinds(), Stamps(1, 57, "0"));

  MMDownloadMapKind& mapKinds = manager->dlMapKind();
  // Number 3 is left out on purpose: loading starts at 1 and stops at the first missing file, so 4
  // stays unloaded although its pack is there.
  for (int n : {1, 2, 4}) PutLocal(mapKinds, n);
  mapKinds.LoadSprites();
  std::vector<int> keys;
  for (const auto& [n, sprite] : manager->DictionarySpritesMK()) {
    keys.push_back(n);
    EXPECT_NE(sprite, nullptr);
  }
  EXPECT_EQ(keys, (std::vector<int>{1, 2}));
  // The map's level buttons take the downloaded picture.
  ASSERT_TRUE(run->engine.scenes().LoadSceneNow("SceneFlash"));
  EXPECT_EQ(MMButtonMap::BuiltInMapKindSprite(2), nullptr);
  MMButtonMap::SetMapKindSprites({});
  EXPECT_EQ(MMDownloadManager::Instance(), manager);  // kept across scene loads
}

TEST_F(MMDownloadManagerTest, OnlyChangedPicturesAreFetchedAndOnlyWhatArrivedGetsItsNewStamp) {
  // Stored: 1..3 at "a". The cloud changed 1 and 2 and has a new 4; 2 is cut off.
  auto run = Run({}, Stamps(1, 3, "a"));
  MMDownloadManager* manager = MMDownloadManager::Instance();
  MMDownloadMapKind& mapKinds = manager->dlMapKind();
  for (int n : {1, 2, 3}) PutLocal(mapKinds, n);
  // Read before the walk starts, to show later that the failed transfer left the old file
  // untouched.
  const auto oldTwo = ReadBytes(mapKinds.LocalFile(2));
  // Resulting cloud stamps are 1, 2 and 4 at "b" and 3 at "a". Compared with the stored ones, 1
  // and 2 differ, 3 is equal and 4 is unknown.
  StringMap cloudStamps = Stamps(1, 4, "b");
  cloudStamps["3"] = "a";
  CloudStamps("MapKind", Json(cloudStamps));
  for (int n : {1, 2, 4}) PutCloud(mapKinds, n);
  // Replaces the good pack of 2 with bytes of another length and content, so even a partial
  // overwrite of the local file would show in the comparison below.
  Put(cloud() / mapKinds.CloudPathOf(2), std::vector<uint8_t>(Pack(2).size() + 7, 1));
  run->cloud.AddFault({mapKinds.CloudPathOf(2), "cutoff"});

  mapKinds.InitSpriteMK(4);
  run->driver.StepUntil([&] { return !mapKinds.IsWalking(); }, 60 * 60);
  // The failure of 2 does not end the walk, since 4 is still fetched after it.
  EXPECT_EQ(mapKinds.fetchedNumbers(), (std::vector<int>{1, 4}));
  EXPECT_EQ(run->cloud.CountOf(mapKinds.CloudPathOf(3)), 0);
  EXPECT_EQ(ReadBytes(mapKinds.LocalFile(2)), oldTwo);
  // Number 2 keeps "a", so its stamp still differs from the cloud's and matches the old file that
  // is still on disk.
  StringMap expected = {{"1", "b"}, {"2", "a"}, {"3", "a"}, {"4", "b"}};
  EXPECT_EQ(MMDataManager::Instance().DictMapKinds(), expected);
  // Four sprites, because the old picture 2 is loaded beside the two new ones and the unchanged 3.
  EXPECT_EQ(manager->DictionarySpritesMK().size(), 4u);
}

TEST_F(MMDownloadManagerTest, WithoutCloudStampsTheWalkWaitsBoundedAndNeverWipesTheStoredOnes) {
  const StringMap stored = Stamps(0, 1, "a");
  auto run = Run(stored);
  MMDownloadBackGround& backgrounds = MMDownloadManager::Instance()->dlBackGround();
  // Only picture 0 is on disk. Picture 1 has a stored stamp but no file, so it has to be fetched
  // even though no cloud stamps can be compared.
  PutLocal(backgrounds, 0);
  PutCloud(backgrounds, 1);
  run->cloud.AddFault({"Android/BackGround/BackGround.json", "down"});

  backgrounds.InitSpriteBG(1);
  // StepUntil gives the number of frames it took. A result under the limit shows that the walk
  // gave up waiting for the stamps by itself.
  const int frames = run->driver.StepUntil([&] { return !backgrounds.IsWalking(); }, 60 * 60);
  EXPECT_LT(frames, 60 * 60);
  EXPECT_EQ(backgrounds.fetchedNumbers(), std::vector<int>{1});
  EXPECT_TRUE(backgrounds.downloaded);
  // No cloud stamp for 1 came, so none is stored for it; the others stay.
  EXPECT_EQ(MMDataManager::Instance().DictBackGrounds(), stored);
}

TEST_F(MMDownloadManagerTest, APictureThatDoesNotAnswerIsTriedFiveTimesPacedThenTheWalkEnds) {
  auto run = Run(Stamps(0, 0, "a"));
  MMDownloadBackGround& backgrounds = MMDownloadManager::Instance()->dlBackGround();
  // An empty but present stamp file answers at once, so waiting for stamps does not add to the
  // time measured below.
  CloudStamps("BackGround", "{}");
  PutCloud(backgrounds, 0);
  run->cloud.AddFault({backgrounds.CloudPathOf(0), "down"});
  backgrounds.InitSpriteBG(3);
  const double start = MMCloud::Now();
  run->driver.StepUntil([&] { return !backgrounds.IsWalking(); }, 60 * 60);
  EXPECT_EQ(run->cloud.CountOf(backgrounds.CloudPathOf(0)), 5);
  // Giving up on 0 ends the whole walk, although the count of 3 would allow more numbers.
  EXPECT_EQ(run->cloud.CountOf(backgrounds.CloudPathOf(1)), 0);
  // Five tries have four pauses between them, doubling from one second: 1 + 2 + 4 + 8 = 15 s. The
  // upper bound of 16 s rules out a further pause after the last try.
  EXPECT_GE(MMCloud::Now() - start, 1.0 + 2.0 + 4.0 + 8.0);
  EXPECT_LT(MMCloud::Now() - start, 1.0 + 2.0 + 4.0 + 8.0 + 1.0);
}

TEST_F(MMDownloadManagerTest, PictureCountsStartBothWalksUpToTheirCounts) {
  auto run = Run();
  MMDownloadManager* manager = MMDownloadManager::Instance();
  MMDownloadBackGround& backgrounds = manager->dlBackGround();
  MMDownloadMapKind& mapKinds = manager->dlMapKind();
  for (int n : {0, 1, 2}) PutCloud(backgrounds, n);
  PutCloud(mapKinds, 1);
  CloudStamps("BackGround", Json(Stamps(0, 2, "s")));
  CloudStamps("MapKind", Json(Stamps(1, 1, "s")));
  // The "other" entry holds text and must not turn up among the counts.
  WriteText(cloud() / "totalsprites.json",
            R"({"totalspritebackground": 1, "totalspritemapkind": 1, "other": "x"})");

  manager->DownloadTotalSpriteAsset();
  run->driver.StepUntil(
      [&] {
        // The counts have to be there first: until they arrive neither walk has started, and the
        // two walking checks alone would end the stepping at once.
        return !MMDownloadManager::_pairs.empty() && !backgrounds.IsWalking() &&
               !mapKinds.IsWalking();
      },
      60 * 60);
  EXPECT_EQ(MMDownloadManager::_pairs,
            (std::map<std::string, int>{{"totalspritebackground", 1}, {"totalspritemapkind", 1}}));
  // Each walk goes one past its count: background 2 is there and comes too.
  EXPECT_EQ(backgrounds.fetchedNumbers(), (std::vector<int>{0, 1, 2}));
  // Map kinds start at 1, so this walk takes 1, tries 2 as the one past its count, and ends there
  // because the cloud has no such picture.
  EXPECT_EQ(mapKinds.fetchedNumbers(), (std::vector<int>{1}));
  EXPECT_EQ(manager->DictionarySpritesBG().size(), 3u);
  EXPECT_EQ(MMDataManager::Instance().DictBackGrounds().at("2"), "s");
}

}  // namespace
}  // namespace ZOLT::MARBLE
