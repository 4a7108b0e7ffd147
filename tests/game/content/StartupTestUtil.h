#pragma once

// Helpers for the scene start-up tests: a content folder whose scenes and templates are
// built-in resources written by the test, and the reset of every run-wide singleton the
// scenes touch, so each test starts as a fresh run.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "game/content/MMDownLoadSceneManager.h"
#include "game/content/MMDownloadManager.h"
#include "game/content/MMLoadResources.h"
#include "game/content/MMLoadScene.h"
#include "game/content/StartupError.h"
#include "game/data/MMDataManager.h"
#include "game/data/MMLevelManager.h"
#include "game/data/MMReadDataJson.h"
#include "game/data/Utils.h"
#include "game/economy/MMAdsManager.h"
#include "game/services/MMFireBaseData.h"

namespace startup_test {

/// A temporary content folder: resources/scenes/<name>.json, resources/templates/<name>.json.
class SceneFolder {
 public:
  SceneFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "rm-scenes-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
    root_ = pattern;
    std::filesystem::create_directories(root_ / "resources" / "scenes");
    std::filesystem::create_directories(root_ / "resources" / "templates");
  }
  ~SceneFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  SceneFolder(const SceneFolder&) = delete;
  SceneFolder& operator=(const SceneFolder&) = delete;

  void Scene(const std::string& name, const std::string& json) const {
    std::ofstream(root_ / "resources" / "scenes" / (name + ".json")) << json;
  }
  void Template(const std::string& name, const std::string& json) const {
    std::ofstream(root_ / "resources" / "templates" / (name + ".json")) << json;
  }
  /// A scene holding one empty object named after the scene, to see that it opened.
  void MarkerScene(const std::string& name) const {
    Scene(name, R"({ "objects": [ { "name": ")" + name + R"(" } ] })");
  }
  std::string path() const { return root_.string(); }

 private:
  std::filesystem::path root_;
};

/// Forgets everything a run keeps between scenes (player data, catalogue, scene names,
/// colour layouts, ads, timed tags, start-up error).
inline void ResetRun() {
  using namespace ZOLT::MARBLE;
  MMDataManager::ResetInstanceForTests();
  MMReadDataJson::ResetInstanceForTests();
  MMLevelManager::ResetInstanceForTests();
  MMLoadResources::ResetInstanceForTests();
  MMDownLoadSceneManager::ResetForTests();
  MMDownloadManager::ResetForTests();
  MMFireBaseData::ResetForTests();
  MMLoadScene::ResetInstanceForTests();
  MMAdsManager::ResetInstanceForTests();
  ZOLT::CORE::Utils::ResetInstanceForTests();
  StartupError::ResetForTests();
}

/// Runs 1/60 s frames until the active scene is `scene` or `maxFrames` have run; returns
/// the frames run.
template <typename Driver>
int StepUntilScene(engine::Engine& engine, Driver& driver, const std::string& scene,
                   int maxFrames) {
  return driver.StepUntil([&] { return engine.scenes().activeSceneName() == scene; }, maxFrames);
}

}  // namespace startup_test
