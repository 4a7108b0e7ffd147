// The development start choice: the resource scene opens the game instead of the menu (the
// adventure game for an adventure level), under the name the bundles gave it.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "game/content/MMDownLoadSceneManager.h"
#include "game/data/MMDataManager.h"
#include "game/dev/DevStart.h"
#include "game/register_game_components.h"
#include "tests/engine/EngineTestUtil.h"
#include "tests/game/content/StartupTestUtil.h"

namespace ZOLT::MARBLE {
namespace {

// Each case builds its own scene folder and engine, sets the choice, the adventure flag and the
// learned name, then loads the resource scene and steps frames until the expected scene is active.
TEST(DevStartTest, ResourceSceneOpensTheChosenSceneByItsBundleName) {
  struct Case {
    const char* name;
    DevStart::NextScene next;
    bool adventure;
    std::string learnedGame;  // the game scene's name from the bundles, empty before loading
    std::string expected;
  };
  const Case cases[] = {
      {"the menu by default", DevStart::NextScene::Menu, false, "", "MenuScene"},
      {"the classic game by its usual name", DevStart::NextScene::Game, false, "", "SceneGame"},
      {"the classic game as the bundles named it", DevStart::NextScene::Game, false, "PlayField",
       "PlayField"},
      {"the adventure game for an adventure level", DevStart::NextScene::Game, true, "",
       "SceneAdventure"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The start choice and the learned scene name are static, so without these resets one case's
    // values would carry into the next.
    startup_test::ResetRun();
    DevStart::ResetForTests();
    // Declared before the engine, so it is destroyed after it and outlives every use of its path.
    startup_test::SceneFolder folder;
    // All four targets exist in every case, so a wrong choice can show up as the wrong active
    // scene.
    for (const char* scene : {"MenuScene", "SceneGame", "PlayField", "SceneAdventure"}) {
      folder.MarkerScene(scene);
    }
    folder.Scene("SceneResource", R"({ "objects": [ { "name": "MMResourceScene",
        "components": [ { "type": "MMResourceScene" } ] } ] })");
    engine::Engine engine(engine::Engine::Options{3, folder.path(), ""});
    // The scene names its component by type, so the types are registered before it is loaded.
    RegisterGameComponents(engine.registry());
    engine::test::FrameDriver frames(engine);
    // The menu case makes no call, which tests the default left by the reset.
    if (c.next == DevStart::NextScene::Game) DevStart::SceneAfterResource(c.next);
    MMDataManager::Instance().IsPlayAdventure(c.adventure);
    MMDownLoadSceneManager::SceneGame = c.learnedGame;

    std::string error;
    ASSERT_TRUE(engine.scenes().LoadSceneNow("SceneResource", &error)) << error;
    startup_test::StepUntilScene(engine, frames, c.expected, 300);
    EXPECT_EQ(engine.scenes().activeSceneName(), c.expected);
  }
  // The last case leaves the game choice and the adventure flag set; later tests in this process
  // must not inherit them.
  startup_test::ResetRun();
  DevStart::ResetForTests();
}

}  // namespace
}  // namespace ZOLT::MARBLE
