// The built-in player in a game scene whose panel (how to play) holds time still until its
// Begin button is pressed.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/Button.h"
#include "game/content/DevStart.h"
#include "game/gameplay/MMAutoPlayer.h"
#include "tests/game/gameplay/GameFixture.h"

namespace game_test {
namespace {

using C = UIColor;

struct Events {
  explicit Events(engine::Engine& e) : engine(e), system(e) { engine.AddSystem(&system); }
  ~Events() { engine.RemoveSystem(&system); }
  engine::Engine& engine;
  engine::EventSystem system;
};

/// A panel over the whole screen with "BtnBegin" in its middle.
constexpr const char* kPanelCanvas = R"({ "name": "Canvas",
  "components": [ { "type": "Canvas", "referenceResolution": [540, 960] } ],
  "children": [ { "id": "panel", "name": "PanelHowPlay", "components": [
      { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
      { "type": "Image" } ],
    "children": [ { "id": "begin", "name": "BtnBegin", "components": [
        { "type": "RectTransform", "sizeDelta": [200, 80] },
        { "type": "Image" },
        { "type": "Button" } ] } ] } ] })";

TEST(MMAutoPlayerMenuTest, PressesBeginOnTheHowToPlayPanelThenPlays) {
  const std::vector<C> chain = {C::BLUE, C::YELLOW, C::GREEN, C::BLUE, C::YELLOW, C::GREEN,
                                C::BLUE, C::YELLOW, C::GREEN, C::BLUE, C::YELLOW, C::GREEN};
  // A run on one level (--level) ends on its result screen, yet the panel is closed all the same.
  for (const DevStart::NextScene start : {DevStart::NextScene::Menu, DevStart::NextScene::Game}) {
    SCOPED_TRACE(start == DevStart::NextScene::Game ? "--level run" : "run from launch");
    DevStart::SceneAfterResource(start);
    GameFixture game({chain});
    Events events(game.engine());
    game.AddSceneObjects(kPanelCanvas);
    game.AddSceneObjects(R"({ "name": "Player", "components": [ { "type": "MMAutoPlayer" } ] })");
    game.Open();
    engine::Engine& engine = game.engine();
    engine.clock().SetTimeScale(0.0f);
    engine::GameObject* panel = engine.Find("PanelHowPlay");
    engine::GameObject* begin = engine.Find("BtnBegin");
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(begin, nullptr);
    int presses = 0;
    begin->GetComponent<engine::ui::Button>()->onClick().AddListener([&] {
      ++presses;
      engine.clock().SetTimeScale(1.0f);
      panel->SetActive(false);
    });

    const int frames = game.StepUntil([&] { return !panel->activeSelf(); }, 60 * 5);
    EXPECT_LT(frames, 60 * 5);
    EXPECT_EQ(presses, 1);
    EXPECT_FLOAT_EQ(engine.clock().timeScale(), 1.0f);

    // With time running again the countdown ends and the player fires.
    const int shot = game.StepUntil(
        [&] {
          const MMShooterController* shooter = game.controller().Shooter;
          return shooter != nullptr && shooter->FlyingMarble() != nullptr;
        },
        kEntryFrames + 60 * 3);
    EXPECT_LT(shot, kEntryFrames + 60 * 3);
    EXPECT_EQ(presses, 1);
  }
  DevStart::ResetForTests();
}

}  // namespace
}  // namespace game_test
