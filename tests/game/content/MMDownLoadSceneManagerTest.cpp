/*
 * These tests run the game's start-up on a small packed fixture and look at what it loaded, copied
 * and recorded. A GameRun opens the start-up scene, and its first frame makes the content manager
 * bring the bundles into the save folder and load them. A restart is played by ending one run,
 * calling ResetAll and starting another on the same save folder: the files carry over, the
 * singletons do not. The number of levels in the catalogue tells which data bundle was used, as
 * the packaged one has 2 and the downloaded ones have 3 or 4.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/backend/sdl/SdlAssetFactories.h"
#include "engine/core/AssetBundle.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/Encoding.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Report.h"
#include "engine/core/SceneManager.h"
#include "engine/services/Application.h"
#include "engine/ui/Text.h"
#include "game/content/CipherSettings.h"
#include "game/content/MMDownLoadSceneManager.h"
#include "game/content/MMLoadResources.h"
#include "game/content/StartupError.h"
#include "game/data/MMDataManager.h"
#include "game/data/MMLevelManager.h"
#include "game/data/MMReadDataJson.h"
#include "game/gameplay/MMLevel.h"
#include "game/register_game_components.h"
#include "tests/engine/EngineTestUtil.h"
#include "tests/game/content/ContentPackFixture.h"

namespace ZOLT::MARBLE {
namespace {

using namespace content_test;

// These objects are static and outlive an engine. Without the reset a second run would meet the
// catalogue, the manager or the start-up error of the one before.
void ResetAll() {
  CORE::CipherSettings::ResetInstanceForTests();
  MMDownLoadSceneManager::ResetForTests();
  MMReadDataJson::ResetInstanceForTests();
  MMLevelManager::ResetInstanceForTests();
  MMLoadResources::ResetInstanceForTests();
  MMDataManager::ResetInstanceForTests();
  StartupError::ResetForTests();
}

/// One run of the game on a content folder: the engine, the application (its version), the
/// game's components and the asset loaders, and the start-up scene opened.
struct GameRun {
  GameRun(const fs::path& content, const fs::path& data)
      : engine(engine::Engine::Options{1, content.string(), data.string()}),
        app(engine),
        driver(engine) {
    // Components and asset loaders come before the scene, which is built with them.
    RegisterGameComponents(engine.registry());
    engine::RegisterSdlAssetFactories(engine.assets());
    std::string error;
    // A constructor cannot use the fatal ASSERT macros, as they return a value-less result; a
    // failure is recorded here and the test goes on.
    EXPECT_TRUE(engine.scenes().LoadSceneNow("SceneFlash", &error)) << error;
  }
  /// Runs the first frame: the content manager starts and loads the bundles.
  GameRun& Started() {
    // Returning the run itself lets a test start a temporary one in a single statement.
    driver.Step();
    return *this;
  }
  std::size_t bundleCount() { return engine.assets().bundles().size(); }
  int levels() const {
    const MMReadDataJson* catalogue = MMReadDataJson::Instance();
    // -1 tells a missing catalogue from one that holds no levels.
    return catalogue ? catalogue->MainLevelsCount() : -1;
  }

  // The application and the driver are built from the engine, so it comes first here and is
  // destroyed last.
  engine::Engine engine;
  engine::Application app;
  engine::test::FrameDriver driver;
};

// Lists files with ".part" in their name, which must not remain after a run. Looks at this folder
// only, not below it, and the folder has to exist.
std::vector<fs::path> PartFiles(const fs::path& folder) {
  std::vector<fs::path> parts;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename().string().find(".part") != std::string::npos) {
      parts.push_back(entry.path());
    }
  }
  return parts;
}

// A count of 2 gives the keys map_0 and map_1, a count of 0 gives "{}". All levels share one map
// kind and collection, because the tests need only their number.
std::string LevelsJson(int count) {
  std::string text = "{";
  for (int i = 0; i < count; ++i) {
    text += std::string(i ? ", " : "") + "\"map_" + std::to_string(i) +
            "\": { \"mapkind\": \"mk_01\", \"collection\": \"cm_0\" }";
  }
  return text + "}";
}

class MMDownLoadSceneManagerTest : public ::testing::Test {
 protected:
  // The data folder is created here because some tests put files into it before an engine has run.
  void SetUp() override {
    ResetAll();
    fixture_.Build();
    fs::create_directories(data());
  }
  void TearDown() override { ResetAll(); }

  fs::path data() const { return scratch_.path() / "data"; }
  /// Where a bundle is copied to in the save folder.
  fs::path Saved(const std::string& name) const {
    // The copy keeps the packed file's name but not the folder it was packed in.
    return data() / fixture_.BundleFile(name).filename();
  }
  fs::path Downloads() const { return data() / MMDownLoadSceneManager::kDownloadsFile; }

  /// The data bundle of a fixture with `count` levels, as a download would bring it.
  static std::vector<uint8_t> DataBundleWithLevels(int count) {
    // Packs a separate fixture, so the packaged files of the test's own fixture stay as they are.
    PackFixture other;
    WriteText(other.source() / "data" / "levels.json", LevelsJson(count));
    other.Build();
    return ReadBytes(other.BundleFile("data"));
  }

  PackFixture fixture_;
  TempDir scratch_;
};

TEST_F(MMDownLoadSceneManagerTest, StartUpLoadsTheBundlesAndOpensTheResourceSceneTwoSecondsLater) {
  GameRun run(fixture_.out(), data());
  run.Started();
  ASSERT_FALSE(StartupError::HasError()) << StartupError::Message();

  // The nine bundles are the ones named in the list further down.
  EXPECT_EQ(run.bundleCount(), 9u);
  EXPECT_EQ(MMDownLoadSceneManager::SceneResource, "FixtureResource");
  EXPECT_EQ(MMDownLoadSceneManager::SceneMenu, "FixtureMenu");
  EXPECT_EQ(MMDownLoadSceneManager::SceneLoad, "FixtureLoad");
  EXPECT_EQ(MMDownLoadSceneManager::SceneGame, "FixtureGame");
  EXPECT_EQ(MMDownLoadSceneManager::SceneTutorial, "FixtureTutorial");
  EXPECT_EQ(MMDownLoadSceneManager::SceneAdventure, "FixtureAdventure");
  ASSERT_NE(MMDownLoadSceneManager::AssetBundleMap(), nullptr);
  EXPECT_EQ(MMDownLoadSceneManager::AssetBundleMap()->name(), "resourcemap");
  ASSERT_NE(MMDownLoadSceneManager::AssetData(), nullptr);
  EXPECT_EQ(MMReadDataJson::Instance()->AssetData(), MMDownLoadSceneManager::AssetData());
  EXPECT_EQ(run.levels(), 2);

  // Track templates come from the map bundle only, and reach the level records.
  EXPECT_NE(MMDownLoadSceneManager::GetMapFromAssetBundle("FixtureTrack"), nullptr);
  EXPECT_EQ(MMDownLoadSceneManager::GetMapFromAssetBundle("FixtureDecor"), nullptr);
  EXPECT_EQ(MMDownLoadSceneManager::GetMapFromAssetBundle("Nope"), nullptr);
  ASSERT_NE(MMLoadResources::Instance(), nullptr);
  MMLevel* level = MMLevelManager::Instance()->GetMainLevelData(0);
  // Fatal, because the next line reads through the record.
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->MarblesNumber.size(), 3u);

  // Every bundle is in the save folder, and no download is on record.
  for (const char* name : {"resourcescene", "menuscene", "loadscene", "tutorialscene",
                           "gamesceneadventure", "gamescene", "duplicate", "resourcemap", "data"}) {
    EXPECT_EQ(ReadBytes(Saved(name)), ReadBytes(fixture_.BundleFile(name))) << name;
  }
  EXPECT_FALSE(fs::exists(Downloads()));

  // A second copy removes itself and loads nothing.
  MMDownLoadSceneManager* first = MMDownLoadSceneManager::Instance();
  // Added while the first manager is alive; the frame after it gives the copy the chance to start
  // and remove itself.
  run.engine.CreateObject("Second").AddComponent<MMDownLoadSceneManager>();
  run.driver.Step();
  EXPECT_EQ(MMDownLoadSceneManager::Instance(), first);
  EXPECT_EQ(run.engine.FindObjectsOfType<MMDownLoadSceneManager>().size(), 1u);
  EXPECT_EQ(run.bundleCount(), 9u);

  // 300 frames is only a ceiling that keeps a failed scene change from looping for ever.
  const int frames = run.driver.StepUntil(
      [&] { return run.engine.scenes().activeSceneName() == "FixtureResource"; }, 300);
  EXPECT_EQ(run.engine.scenes().activeSceneName(), "FixtureResource");
  // Two seconds are 120 frames, one of which was already spent on the second copy; the range
  // leaves a few frames on both sides for rounding and the loader.
  EXPECT_GE(frames, 115);  // 2 s of 1/60 s frames after the load, then the quick loader
  EXPECT_LE(frames, 125);
  EXPECT_EQ(MMDownLoadSceneManager::Instance(), first);  // kept across the scene load
  EXPECT_FALSE(StartupError::HasError());
}

// The rule under test: a saved file stays when the download record shows it was made over the
// packaged file as it is now, and is replaced otherwise. A packaged file that cannot be used must
// not replace anything, and start-up stops only when no usable copy is left.
TEST_F(MMDownLoadSceneManagerTest, CopiesWhenMissingOrChangedKeepsNewerDownloadsAndNeverAGoodFile) {
  enum class Package { Normal, Unreadable, Empty, Damaged };
  // What the save folder holds before the run: nothing, a (3-level) download made over the
  // packaged file as it is now or over an older one, or another file with no download record.
  enum class Before { None, DownloadOverThis, DownloadOverOlder, Other };
  struct Case {
    const char* what;
    Before saved;
    Package package;
    // 3 means the downloaded bundle was loaded, 2 the packaged one.
    int levels;            // after start-up; 0: start-up stops
    bool savedIsPackaged;  // the save folder's file afterwards
    bool stampReset;       // the downloaded data's stored version went back to the packaged one
  };
  const std::vector<Case> cases = {
      {"missing file is copied", Before::None, Package::Normal, 2, true, false},
      {"download over this package is kept", Before::DownloadOverThis, Package::Normal, 3, false,
       false},
      {"download over an older package is replaced", Before::DownloadOverOlder, Package::Normal, 2,
       true, true},
      {"another file is replaced", Before::Other, Package::Normal, 2, true, false},
      {"unreadable package keeps the file", Before::DownloadOverOlder, Package::Unreadable, 3,
       false, false},
      {"empty package keeps the file", Before::DownloadOverOlder, Package::Empty, 3, false, false},
      {"unreadable package and no file", Before::None, Package::Unreadable, 0, false, false},
      {"damaged package keeps the file", Before::DownloadOverOlder, Package::Damaged, 3, false,
       false},
      {"damaged package and no file", Before::None, Package::Damaged, 0, false, false},
  };
  const auto downloaded = DataBundleWithLevels(3);
  const fs::path packaged = fixture_.BundleFile("data");
  // Kept in memory because the cases overwrite or remove the packaged file, and each one starts
  // from these bytes.
  const auto packagedBytes = ReadBytes(packaged);

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetAll();
    fs::remove_all(data());
    fs::create_directories(data());
    if (c.saved != Before::None) WriteBytes(Saved("data"), downloaded);
    if (c.saved == Before::DownloadOverThis) {
      // The record maps a bundle's name to the MD5 of the packaged file that was present at the
      // download. An equal digest means the package has not changed since, so the download is the
      // newer of the two.
      WriteText(Downloads(), "{\"data\": \"" + engine::encoding::Md5Hex(packagedBytes) + "\"}");
    }
    // This text cannot equal an MD5 in hex, so the record stands for a package that has since
    // changed.
    if (c.saved == Before::DownloadOverOlder) WriteText(Downloads(), R"({"data": "older"})");
    {
      // A short-lived engine on the same data folder, there only to store version 7 before the run
      // under test.
      engine::Engine before(engine::Engine::Options{1, fixture_.out().string(), data().string()});
      MMDataManager::Instance().CurrentVersion(7);
      MMDataManager::Instance().VersionAsset("stored");  // writes both
    }
    // Makes the run read the version back from storage and not from the manager that has just set
    // it.
    ResetAll();
    // remove_all and not remove, since the name may be a file or the directory used for the
    // unreadable package.
    fs::remove_all(packaged);
    if (c.package == Package::Normal) WriteBytes(packaged, packagedBytes);
    if (c.package == Package::Empty) WriteBytes(packaged, {});
    if (c.package == Package::Damaged) {
      // The first half of the bundle: not empty, and readable as a file, but incomplete.
      WriteBytes(packaged, std::vector<uint8_t>(packagedBytes.begin(),
                                                packagedBytes.begin() + packagedBytes.size() / 2));
    }
    // A directory under the bundle's name exists but cannot be read as a file.
    if (c.package == Package::Unreadable) fs::create_directories(packaged);

    {
      // The run has its own scope so that the engine is closed before the leftovers and the record
      // are examined.
      GameRun run(fixture_.out(), data());
      run.Started();
      if (c.levels == 0) {
        EXPECT_TRUE(StartupError::HasError());
        EXPECT_NE(StartupError::Message().find("\"data\""), std::string::npos)
            << StartupError::Message();
        EXPECT_EQ(run.bundleCount(), 0u);
        // A bad package must not leave a copy behind that the next start would find.
        EXPECT_FALSE(fs::exists(Saved("data")));
      } else {
        EXPECT_FALSE(StartupError::HasError()) << StartupError::Message();
        EXPECT_EQ(run.levels(), c.levels);
        EXPECT_EQ(ReadBytes(Saved("data")), c.savedIsPackaged ? packagedBytes : downloaded);
      }
      // The version goes from 7 to 1 only where a recorded download gave way to the package. The
      // case "another file" keeps 7: its file was replaced too, but no download was on record.
      EXPECT_EQ(MMDataManager::Instance().CurrentVersion(), c.stampReset ? 1 : 7);
    }
    EXPECT_TRUE(PartFiles(data()).empty());
    // A replaced download is off the record; a kept one stays on it.
    const std::string record = fs::exists(Downloads()) ? ReadText(Downloads()) : "";
    // The entry must survive in the cases where the older download was kept because the package
    // was unreadable, empty or damaged.
    EXPECT_EQ(record.find("\"data\"") != std::string::npos,
              c.saved == Before::DownloadOverThis ||
                  (c.saved == Before::DownloadOverOlder && !c.savedIsPackaged))
        << record;
  }
}

// Each case spoils either a source file before packing or a finished bundle after it, then expects
// the same outcome: one message, a quit request, no bundles loaded and no further scene.
TEST_F(MMDownLoadSceneManagerTest, BadContentStopsStartUpWithOneMessageNamingTheFile) {
  struct Case {
    const char* what;
    // With a source file given, an empty text means the file is deleted; that is how the scene
    // bundle ends up without a scene.
    std::string sourceFile;  // rewritten in the sources before packing ("" : none)
    std::string text;        // its text; with no source file: the bundle to damage
    std::string damage;      // "flip", "truncate", "remove"
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"corrupt bundle", "", "gamescene", "flip", {"\"gamescene\"", "damaged"}},
      {"truncated bundle", "", "duplicate", "truncate", {"\"duplicate\"", "damaged"}},
      {"missing bundle", "", "menuscene", "remove", {"\"menuscene\"", "missing"}},
      {"level file not JSON", "data/levels.json", "{ \"map_0\": ", "", {"levels.json", "JSON"}},
      {"level naming a missing map kind",
       "data/levels.json",
       R"({ "map_0": { "mapkind": "mk_01", "collection": "cm_0" },
            "map_1": { "mapkind": "mk_99", "collection": "cm_1" } })",
       "",
       {"levels.json", "map_1", "mk_99"}},
      {"map kind without its template",
       "data/map_kinds.json",
       R"({ "mk_01": { "mk_name": "NoTrack" } })",
       "",
       {"NoTrack", "resourcemap"}},
      {"scene bundle without a scene",
       "scenes/loadscene/FixtureLoad.json",
       "",
       "",
       {"\"loadscene\"", "no scene"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetAll();
    // Built anew for each case, so damage does not carry over to the next one.
    PackFixture fixture;
    TempDir saves;
    if (!c.sourceFile.empty() && c.text.empty()) fs::remove(fixture.source() / c.sourceFile);
    if (!c.sourceFile.empty() && !c.text.empty())
      WriteText(fixture.source() / c.sourceFile, c.text);
    fixture.Build();
    if (c.sourceFile.empty()) {
      const fs::path file = fixture.BundleFile(c.text);
      auto bytes = ReadBytes(file);
      // One byte in the middle changes and the size stays the same, so the damage shows only in
      // the content. XOR with a non-zero value is certain to change the byte.
      if (c.damage == "flip") bytes[bytes.size() / 2] ^= 0x21;
      if (c.damage == "truncate") bytes.resize(bytes.size() / 2);
      if (c.damage == "remove") {
        fs::remove(file);
      } else {
        WriteBytes(file, bytes);
      }
    }

    GameRun run(fixture.out(), saves.path());
    run.Started();
    // Fatal, and it ends the whole test and not just this case, since it stands directly in the
    // test body.
    ASSERT_TRUE(StartupError::HasError());
    const std::string& message = StartupError::Message();
    for (const auto& part : c.expected) EXPECT_NE(message.find(part), std::string::npos) << message;
    EXPECT_EQ(run.engine.report().document().value("startupError", ""), message);
    EXPECT_TRUE(run.engine.quitRequested());
    EXPECT_EQ(run.bundleCount(), 0u);  // nothing is left half loaded

    // The message is on screen (the font is a built-in resource), and nothing moves on.
    engine::GameObject* screen = run.engine.Find("StartupError");
    ASSERT_NE(screen, nullptr);
    auto* text = screen->GetComponentInChildren<engine::ui::Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_NE(text->text().find(message), std::string::npos);
    // 200 frames are more than three seconds, well past the two after which a good start would
    // open the next scene.
    run.driver.Step(200);
    EXPECT_EQ(run.engine.scenes().activeSceneName(), "SceneFlash");
  }
}

TEST_F(MMDownLoadSceneManagerTest, DamagedSaveFolderCopyIsReplacedByThePackagedFile) {
  { GameRun(fixture_.out(), data()).Started(); }
  // The first run has already ended, but its error is kept statically and can still be read until
  // the next ResetAll.
  ASSERT_FALSE(StartupError::HasError()) << StartupError::Message();
  auto saved = ReadBytes(Saved("resourcemap"));
  // Only ten bytes are missing, so the file still exists with nearly its full size; finding it
  // there is not enough to trust it.
  saved.resize(saved.size() - 10);
  WriteBytes(Saved("resourcemap"), saved);

  // The reset comes before the second run, which then meets the damaged copy as a restarted game
  // would.
  ResetAll();
  GameRun run(fixture_.out(), data());
  run.Started();
  EXPECT_FALSE(StartupError::HasError()) << StartupError::Message();
  EXPECT_EQ(run.bundleCount(), 9u);
  EXPECT_EQ(ReadBytes(Saved("resourcemap")), ReadBytes(fixture_.BundleFile("resourcemap")));
}

TEST_F(MMDownLoadSceneManagerTest, ReloadReleasesTheEarlierBundlesFirst) {
  GameRun run(fixture_.out(), data());
  run.Started();
  ASSERT_EQ(run.bundleCount(), 9u);
  // A download brings a data file with more levels, then the flow loads everything again.
  WriteBytes(Saved("data"), DataBundleWithLevels(4));
  // Without this entry the new file would count as an unknown one and be replaced by the packaged
  // bundle with its 2 levels, as in the case "another file is replaced".
  MMDownLoadSceneManager::RememberDownloaded("data");
  // Loads within the call: the checks below run without another frame.
  MMDownLoadSceneManager::Instance()->UpdateCompleted();
  EXPECT_FALSE(StartupError::HasError()) << StartupError::Message();
  // Still nine and not eighteen, so the bundles of the first load were let go.
  EXPECT_EQ(run.bundleCount(), 9u);
  EXPECT_EQ(run.levels(), 4);
  EXPECT_NE(MMDownLoadSceneManager::GetMapFromAssetBundle("FixtureTrack"), nullptr);
  // Index 3 exists only in the downloaded data with 4 levels, so the level manager has been
  // refilled as well.
  EXPECT_NE(MMLevelManager::Instance()->GetMainLevelData(3), nullptr);
  // The reload must also lead on to the resource scene, like a first start.
  run.driver.StepUntil([&] { return run.engine.scenes().activeSceneName() == "FixtureResource"; },
                       300);
  EXPECT_EQ(run.engine.scenes().activeSceneName(), "FixtureResource");
}

TEST_F(MMDownLoadSceneManagerTest, WithoutASaveFolderThePackagedFilesAreReadInPlace) {
  GameRun run(fixture_.out(), "");
  run.Started();
  EXPECT_FALSE(StartupError::HasError()) << StartupError::Message();
  EXPECT_EQ(run.bundleCount(), 9u);
  // Two levels is the packaged count, so the data came from the fixture's own output folder.
  EXPECT_EQ(run.levels(), 2);
}

}  // namespace
}  // namespace ZOLT::MARBLE
