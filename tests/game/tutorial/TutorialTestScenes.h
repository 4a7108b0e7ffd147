#pragma once

// A content folder of small scenes for the tutorial screens: the scenes they open
// ("LoadScene", "MenuScene", "TutorialScene", each one object named after itself) and
// whatever scene a test writes, loaded by an engine with the game's components.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "game/data/MMDataManager.h"
#include "game/data/MMLevelManager.h"
#include "game/data/MMReadDataJson.h"
#include "game/register_game_components.h"
#include "tests/engine/EngineTestUtil.h"
#include "tests/engine/TempDir.h"

namespace tutorial_test {

inline void ResetRun() {
  ZOLT::MARBLE::MMDataManager::ResetInstanceForTests();
  ZOLT::MARBLE::MMReadDataJson::ResetInstanceForTests();
  ZOLT::MARBLE::MMLevelManager::ResetInstanceForTests();
}

class TutorialScenes {
 public:
  TutorialScenes() {
    std::filesystem::create_directories(dir_.path() / "resources" / "scenes");
    for (const char* name : {"LoadScene", "MenuScene", "TutorialScene"}) {
      Write(name, std::string(R"({ "objects": [ { "name": "In)") + name + R"(" } ] })");
    }
    ResetRun();
    engine_ =
        std::make_unique<engine::Engine>(engine::Engine::Options{1, dir_.path().string(), ""});
    frames_ = std::make_unique<engine::test::FrameDriver>(*engine_);
    ZOLT::MARBLE::RegisterGameComponents(engine_->registry());
  }
  ~TutorialScenes() {
    engine_.reset();
    ResetRun();
  }

  void Write(const std::string& scene, const std::string& json) {
    std::ofstream(dir_.path() / "resources" / "scenes" / (scene + ".json")) << json;
  }
  /// Writes `objects` (JSON objects joined by commas) as scene `name` and opens it.
  void Open(const std::string& name, const std::string& objects) {
    Write(name, R"({ "objects": [ )" + objects + " ] }");
    std::string error;
    ASSERT_TRUE(engine_->scenes().LoadSceneNow(name, &error)) << error;
    frames_->Step();
  }

  /// A click on the named active button, as the event system delivers it.
  void Click(const std::string& name) {
    engine::GameObject* obj = engine_->Find(name);
    ASSERT_NE(obj, nullptr) << "no active button '" << name << "'";
    auto* button = obj->GetComponent<engine::ui::Button>();
    ASSERT_NE(button, nullptr) << name;
    button->onClick().Invoke();
  }
  /// Steps until the scene of that name is the active one (at most 3 s).
  bool WaitForScene(const std::string& name) {
    frames_->StepUntil([&] { return engine_->scenes().activeSceneName() == name; }, 180);
    return engine_->scenes().activeSceneName() == name;
  }

  void Step(int frames = 1) { frames_->Step(frames); }
  engine::Engine& engine() { return *engine_; }

 private:
  engine::test::TempDir dir_{"tutorial-scenes"};
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<engine::test::FrameDriver> frames_;
};

}  // namespace tutorial_test
