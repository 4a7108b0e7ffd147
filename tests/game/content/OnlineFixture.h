#pragma once

// Runs of the game against a cloud: the packaged content of a PackFixture, a save folder kept
// between runs, a cloud folder laid out by cloud path and served by FolderCloudStorage, and the
// services' configuration already in.

#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/backend/sdl/SdlAssetFactories.h"
#include "engine/core/Encoding.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/services/Application.h"
#include "game/content/CipherSettings.h"
#include "game/content/MMDownLoadSceneManager.h"
#include "game/content/MMDownloadManager.h"
#include "game/content/MMLoadResources.h"
#include "game/content/MMPathUtils.h"
#include "game/content/StartupError.h"
#include "game/data/MMDataManager.h"
#include "game/data/MMLevelManager.h"
#include "game/data/MMReadDataJson.h"
#include "game/register_game_components.h"
#include "game/services/MMCloud.h"
#include "game/services/MMFireBaseData.h"
#include "tests/engine/EngineTestUtil.h"
#include "tests/game/content/ContentPackFixture.h"
#include "tests/game/content/FolderCloudStorage.h"
#include "tests/game/services/FireBaseDataTestAccess.h"

namespace content_test {

namespace fs = std::filesystem;
using ZOLT::MARBLE::MMDownLoadSceneManager;

inline void ResetGameState() {
  ZOLT::CORE::CipherSettings::ResetInstanceForTests();
  MMDownLoadSceneManager::ResetForTests();
  ZOLT::MARBLE::MMDownloadManager::ResetForTests();
  ZOLT::MARBLE::MMFireBaseData::ResetForTests();
  ZOLT::MARBLE::MMReadDataJson::ResetInstanceForTests();
  ZOLT::MARBLE::MMLevelManager::ResetInstanceForTests();
  ZOLT::MARBLE::MMLoadResources::ResetInstanceForTests();
  ZOLT::MARBLE::MMDataManager::ResetInstanceForTests();
  ZOLT::MARBLE::StartupError::ResetForTests();
  ZOLT::MARBLE::MMCloud::UseForTests(nullptr);
}

/// One run of the game: engine, application, the game's components, the cloud double (when
/// `online`) with the configuration in, and the start-up scene open.
struct OnlineRun {
  OnlineRun(const fs::path& content, const fs::path& data, const fs::path& cloudRoot, bool online,
            std::map<std::string, std::string> androidVersions = {})
      : engine(engine::Engine::Options{1, content.string(), data.string()}),
        app(engine),
        driver(engine),
        cloud(engine, cloudRoot) {
    ZOLT::MARBLE::RegisterGameComponents(engine.registry());
    engine::RegisterSdlAssetFactories(engine.assets());
    if (online) {
      ZOLT::MARBLE::MMCloud::UseForTests(&cloud);
      ZOLT::MARBLE::MMFireBaseDataTestAccess::ConfigurationIn(
          *ZOLT::MARBLE::MMFireBaseData::Instance(), std::move(androidVersions));
    }
    std::string error;
    EXPECT_TRUE(engine.scenes().LoadSceneNow("SceneFlash", &error)) << error;
  }
  ~OnlineRun() { ZOLT::MARBLE::MMCloud::UseForTests(nullptr); }

  /// Steps until the bundles are loaded and no update runs (or start-up stopped).
  bool StepUntilLoaded(int maxFrames = 60 * 120) {
    driver.StepUntil(
        [&] {
          const MMDownLoadSceneManager* manager = MMDownLoadSceneManager::Instance();
          return ZOLT::MARBLE::StartupError::HasError() ||
                 (MMDownLoadSceneManager::AssetData() && manager && !manager->IsUpdating());
        },
        maxFrames);
    return MMDownLoadSceneManager::AssetData() != nullptr;
  }
  int levels() const {
    const auto* catalogue = ZOLT::MARBLE::MMReadDataJson::Instance();
    return catalogue ? catalogue->MainLevelsCount() : -1;
  }

  engine::Engine engine;
  engine::Application app;
  engine::test::FrameDriver driver;
  FolderCloudStorage cloud;
};

/// Captures the log lines of a test.
class LogCapture {
 public:
  LogCapture()
      : sink_(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(1024)),
        saved_(spdlog::default_logger()) {
    auto logger = std::make_shared<spdlog::logger>("online", sink_);
    logger->set_level(spdlog::level::info);
    logger->set_pattern("%v");
    spdlog::set_default_logger(logger);
  }
  ~LogCapture() { spdlog::set_default_logger(saved_); }
  int Count(const std::string& text) const {
    int n = 0;
    for (const std::string& line : sink_->last_formatted())
      n += line.find(text) != std::string::npos;
    return n;
  }

 private:
  std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_;
  std::shared_ptr<spdlog::logger> saved_;
};

/// The cloud path of bundle `name`, as the game asks for it.
inline std::string BundleCloudPath(const PackFixture& pack, const std::string& name) {
  return "Android/AssetBundles/2/" + pack.BundleFile(name).filename().string();
}

/// Puts the bundles of `pack` in the cloud folder with their stamps (the stamp file lists
/// only `names`, all eight when empty).
inline void PublishBundles(const PackFixture& pack, const fs::path& cloudRoot,
                           std::vector<std::string> names = {}) {
  if (names.empty()) {
    for (auto name : MMDownLoadSceneManager::ALLFILEUP) names.emplace_back(name);
  }
  const fs::path folder = cloudRoot / "Android" / "AssetBundles" / "2";
  fs::create_directories(folder);
  std::string stamps = "{";
  for (const std::string& name : names) {
    const auto bytes = ReadBytes(pack.BundleFile(name));
    WriteBytes(folder / pack.BundleFile(name).filename(), bytes);
    stamps += std::string(stamps.size() > 1 ? ", " : "") + "\"" + name + "\": \"" +
              engine::encoding::Md5Hex(bytes) + "\"";
  }
  WriteText(folder / "2.json", stamps + "}");
  WriteText(cloudRoot / "Android" / "BackGround" / "BackGround.json", "{}");
  WriteText(cloudRoot / "Android" / "MapKind" / "MapKind.json", "{}");
}

/// The packaged content and the server's: the same game with its menu scene renamed
/// ("FixtureMenu2"), so a run shows which menu bundle it loaded; and a save folder.
class UpdateFlowFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGameState();
    packaged_.Build();
    fs::rename(remote_.source() / "scenes" / "menuscene" / "FixtureMenu.json",
               remote_.source() / "scenes" / "menuscene" / "FixtureMenu2.json");
    remote_.Build();
    fs::create_directories(data());
  }
  void TearDown() override { ResetGameState(); }

  fs::path data() const { return scratch_.path() / "data"; }
  /// Where bundle `name` lies in the save folder.
  fs::path Saved(const std::string& name) const {
    return data() / packaged_.BundleFile(name).filename();
  }

  PackFixture packaged_;
  PackFixture remote_;
  TempDir scratch_;
};

}  // namespace content_test
