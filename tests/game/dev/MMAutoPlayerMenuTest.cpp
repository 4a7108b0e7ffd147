// The built-in player's taps outside play and on the panels over a game: the how-to-play
// panels that hold time still until Begin, the first-time pointer and the daily reward
// popup in the menu, the item tutorial offered after a first win, and the tutorial game's
// intro and result.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/dev/DevStart.h"
#include "game/dev/MMAutoPlayer.h"
#include "game/dev/MMAutoPlayerMenu.h"
#include "game/tutorial/MMTutorialMap1.h"
#include "tests/game/gameplay/GameFixture.h"
#include "tests/game/tutorial/TutorialTestScenes.h"

namespace game_test {
namespace {

using C = UIColor;

// Keeps an EventSystem registered with the engine for as long as this object lives. The
// constructor adds the system once both members exist, and the destructor removes it before the
// member itself is destroyed, so the engine never holds a pointer to a dead system. Declare it
// after the object that owns the engine, so that it is torn down first.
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

// Runs the same panel under both start modes. The panel here is plain UI without a script, so the
// test plays the panel's part itself: it stops time after opening the game, and its own listener
// on the button restarts time and hides the panel. The player must tap while the time scale is 0,
// then shoot once it is 1.
TEST(MMAutoPlayerMenuTest, PressesBeginOnTheHowToPlayPanelThenPlays) {
  const std::vector<C> chain = {C::BLUE, C::YELLOW, C::GREEN, C::BLUE, C::YELLOW, C::GREEN,
                                C::BLUE, C::YELLOW, C::GREEN, C::BLUE, C::YELLOW, C::GREEN};
  // A run on one level (--level) ends on its result screen, yet the panel is closed all the same.
  for (const DevStart::NextScene start : {DevStart::NextScene::Menu, DevStart::NextScene::Game}) {
    SCOPED_TRACE(start == DevStart::NextScene::Game ? "--level run" : "run from launch");
    // The start mode is set before the fixture and the player exist, so both are created under it.
    DevStart::SceneAfterResource(start);
    GameFixture game({chain});
    Events events(game.engine());
    game.AddSceneObjects(kPanelCanvas);
    game.AddSceneObjects(R"({ "name": "Player", "components": [ { "type": "MMAutoPlayer" } ] })");
    game.Open();
    engine::Engine& engine = game.engine();
    // Nothing in the panel's JSON stops the clock, so it is stopped by hand once the game is open.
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

    // StepUntil gives back a frame count, and a count below the limit of 300 is read as the
    // condition having been met in time.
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
    // Counted again after the shot: the taps made during play must not have reached the button a
    // second time.
    EXPECT_EQ(presses, 1);
  }
  // The chosen start mode is held outside any object of this test, so it is put back for the tests
  // that follow.
  DevStart::ResetForTests();
}

/// The first level's how-to-play panel as the classic scene holds it, in a canvas.
constexpr const char* kHowToPlayCanvas = R"({ "name": "Canvas",
  "components": [ { "type": "Canvas", "referenceResolution": [540, 960] } ],
  "children": [ { "name": "TutorialMap1", "components": [
      { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
      { "type": "MMTutorialMap1", "_panelHowPlay": "howPanel", "_btnOff": "howOff",
        "_imaBtnNext": "howNext", "_imaBtnBack": "howBack", "_imaBtnPlay": "howPlay" } ],
    "children": [ { "id": "howPanel", "name": "PanelHowPlay", "components": [
        { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
        { "type": "Image" } ],
      "children": [
        { "id": "howOff", "name": "BtnHowOff", "components": [
            { "type": "RectTransform", "anchoredPosition": [200, 400], "sizeDelta": [60, 60] },
            { "type": "Image" }, { "type": "Button" } ] },
        { "id": "howBack", "name": "BtnHowBack", "components": [
            { "type": "RectTransform", "anchoredPosition": [-150, -200], "sizeDelta": [80, 80] },
            { "type": "Image" }, { "type": "Button" } ] },
        { "id": "howPlay", "name": "BtnHowPlay", "components": [
            { "type": "RectTransform", "anchoredPosition": [0, -200], "sizeDelta": [160, 70] },
            { "type": "Image" }, { "type": "Button" } ] },
        { "id": "howNext", "name": "BtnHowNext", "components": [
            { "type": "RectTransform", "anchoredPosition": [150, -200], "sizeDelta": [80, 80] },
            { "type": "Image" }, { "type": "Button" } ] } ] } ] } ] })";

// Unlike the test above, the panel has its real component, and the test never touches the time
// scale: it checks that time stands still after opening and waits for the component to restart it.
// The listeners only record the order of presses, which shows the route the player took through
// the pages.
TEST(MMAutoPlayerMenuTest, PagesThroughTheFirstLevelsHowToPlayThenPlays) {
  const std::vector<C> chain = {C::BLUE, C::YELLOW, C::GREEN, C::BLUE, C::YELLOW, C::GREEN,
                                C::BLUE, C::YELLOW, C::GREEN, C::BLUE, C::YELLOW, C::GREEN};
  DevStart::SceneAfterResource(DevStart::NextScene::Menu);
  GameFixture game({chain});
  Events events(game.engine());
  game.AddSceneObjects(kHowToPlayCanvas);
  game.AddSceneObjects(R"({ "name": "Player", "components": [ { "type": "MMAutoPlayer" } ] })");
  game.Open(0);
  engine::Engine& engine = game.engine();
  auto* how = engine.FindObjectOfType<MMTutorialMap1>();
  ASSERT_NE(how, nullptr);
  ASSERT_EQ(engine.clock().timeScale(), 0.0f);
  std::vector<std::string> presses;
  for (const char* name : {"BtnHowNext", "BtnHowBack", "BtnHowPlay", "BtnHowOff"}) {
    // The name is captured by value because the loop variable changes, while the list is shared by
    // reference so that all four buttons write into one sequence.
    engine.Find(name)->GetComponent<engine::ui::Button>()->onClick().AddListener(
        [&presses, name] { presses.push_back(name); });
  }

  const int frames = game.StepUntil([&] { return engine.clock().timeScale() == 1.0f; }, 60 * 10);
  EXPECT_LT(frames, 60 * 10);
  // Two presses of next reach the last page, and only then is play pressed. A press of back or off
  // would show up as an extra entry and fail the comparison.
  EXPECT_EQ(presses, (std::vector<std::string>{"BtnHowNext", "BtnHowNext", "BtnHowPlay"}));
  EXPECT_EQ(how->_flagTutorialMap, MMTutorialMap1::kLastPage);
  EXPECT_EQ(engine.Find("PanelHowPlay"), nullptr);

  // The limit leaves room for the entry of the marbles plus 180 frames for the countdown and the
  // first shot.
  const int shot = game.StepUntil(
      [&] {
        const MMShooterController* shooter = game.controller().Shooter;
        return shooter != nullptr && shooter->FlyingMarble() != nullptr;
      },
      kEntryFrames + 60 * 3);
  EXPECT_LT(shot, kEntryFrames + 60 * 3);
  EXPECT_EQ(presses.size(), 3u);
  DevStart::ResetForTests();
}

/// A button `name` in the middle of a canvas, drawn at `alpha`.
std::string CanvasButton(const std::string& name, float alpha = 1.0f, float y = 0.0f) {
  // The name is pasted into the JSON unescaped, so it must hold no quotes. An alpha of 0.5f is
  // written as 0.500000. Buttons are 70 high, so one at y 0 spans -35 to 35 and one at y 100 spans
  // 65 to 135: they do not overlap, and a tap on either centre is unambiguous.
  return R"({ "name": ")" + name + R"(", "components": [
      { "type": "RectTransform", "anchoredPosition": [0, )" +
         std::to_string(y) + R"(], "sizeDelta": [160, 70] },
      { "type": "Image", "color": [1, 1, 1, )" +
         std::to_string(alpha) + R"(] }, { "type": "Button" } ] })";
}
// Wraps children, already joined by commas, in a canvas. A higher order draws the whole canvas
// above the others, whatever their place in the list.
std::string CanvasOf(const std::string& children, int order = 0) {
  return R"({ "name": "Canvas", "components": [ { "type": "Canvas", "sortingOrder": )" +
         std::to_string(order) + R"(, "referenceResolution": [540, 960] } ], "children": [ )" +
         children + " ] }";
}

// One row of the table below: the scene to open, the objects placed in it, the state of the game
// and the button expected to be under the tap.
struct TapCase {
  const char* what;
  std::string scene;
  /// The game's controller: none (menu), running, or ended.
  enum class Game { None, Running, Ended } game;
  // JSON objects separated by commas, without enclosing brackets, so a case can hold more than one
  // canvas.
  std::string objects;
  /// The button tapped, or "" for none.
  std::string tapped;
};

// For each case, asks the menu player for a tap frame by frame and then looks up which object lies
// under the returned point. Checking the point rather than a name also proves that the button can
// be reached there and is not covered.
TEST(MMAutoPlayerMenuTest, TapsTheButtonEachScreenOffers) {
  // A full-screen image that takes the hit for whatever lies beneath it. In the first case the
  // button's canvas has order 19100 and stays above it; in the second the shade is a later sibling
  // in the same canvas and covers the button.
  const std::string shade = R"({ "name": "Shade", "components": [ { "type": "RectTransform",
      "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] }, { "type": "Image" } ] })";
  const std::vector<TapCase> cases = {
      {"first-time pointer: play, drawn above a popup", "MenuScene", TapCase::Game::None,
       CanvasOf(shade) + ", " + CanvasOf(CanvasButton("BtnPlayNow"), 19100), "BtnPlayNow"},
      {"play under a popup is out of reach", "MenuScene", TapCase::Game::None,
       CanvasOf(CanvasButton("BtnPlayNow") + ", " + shade), ""},
      {"daily gift: claim before play", "MenuScene", TapCase::Game::None,
       CanvasOf(CanvasButton("BtnPlayNow", 1.0f, -200) + ", " + CanvasButton("BtnDailyClaim")),
       "BtnDailyClaim"},
      {"daily reward box: Back before play", "MenuScene", TapCase::Game::None,
       CanvasOf(CanvasButton("BtnPlayNow", 1.0f, -200) + ", " + CanvasButton("BtnDailyBack")),
       "BtnDailyBack"},
      {"how-to-play: next while Begin is dimmed", "PopupGame", TapCase::Game::Running,
       CanvasOf(CanvasButton("BtnHowPlay", 0.5f) + ", " + CanvasButton("BtnHowNext", 1.0f, 100)),
       "BtnHowNext"},
      {"how-to-play: Begin once it lights up", "PopupGame", TapCase::Game::Running,
       CanvasOf(CanvasButton("BtnHowPlay") + ", " + CanvasButton("BtnHowNext", 0.5f, 100)),
       "BtnHowPlay"},
      {"tutorial game's intro: Begin", "TutorialScene", TapCase::Game::Running,
       CanvasOf(CanvasButton("BtnTutorialNext", 1.0f, 100) + ", " +
                CanvasButton("BtnTutorialBegin")),
       "BtnTutorialBegin"},
      {"first win of level 9: the Destroy tutorial", "PopupGame", TapCase::Game::Ended,
       CanvasOf(CanvasButton("BtnPlayTutorialDestroy") + ", " +
                CanvasButton("BtnTutorialClose", 1.0f, 200)),
       "BtnPlayTutorialDestroy"},
      {"first win of level 19: the Boom tutorial", "PopupGame", TapCase::Game::Ended,
       CanvasOf(CanvasButton("BtnPlayTutorialBoom")), "BtnPlayTutorialBoom"},
      {"tutorial result: next level", "TutorialScene", TapCase::Game::Ended,
       CanvasOf(CanvasButton("BtnTutorialRetry", 1.0f, 200) + ", " +
                CanvasButton("BtnTutorialNextLevel") + ", " +
                CanvasButton("BtnTutorialResultMenu", 1.0f, -100)),
       "BtnTutorialNextLevel"},
      {"tutorial result without next level: menu", "TutorialScene", TapCase::Game::Ended,
       CanvasOf(CanvasButton("BtnTutorialRetry", 1.0f, 200) + ", " +
                CanvasButton("BtnTutorialResultMenu")),
       "BtnTutorialResultMenu"},
  };
  DevStart::SceneAfterResource(DevStart::NextScene::Menu);
  for (const TapCase& c : cases) {
    SCOPED_TRACE(c.what);
    tutorial_test::TutorialScenes scenes;
    // Matches the canvases' reference resolution, so offsets in the JSON and points on the screen
    // share one scale.
    engine::Screen::SetSize(540, 960);
    Events events(scenes.engine());
    scenes.Open(c.scene, c.objects);
    // A controller that never wakes: only its end-of-game flag is read.
    engine::GameObject& holder = scenes.engine().CreateObject("Controller");
    // Must come before the component is added, since a component added to an active object would
    // wake.
    holder.SetActive(false);
    auto& controller = holder.AddComponent<MMMablesController>();
    // Running and None both leave the flag false; None differs by handing a null controller to
    // NextTap.
    controller.IsEndGame = c.game == TapCase::Game::Ended;

    MMAutoPlayerMenu menu;
    std::optional<engine::Vec2> tap;
    // Stops at the first tap. A case that expects none goes through all 120 frames, so a late tap
    // would be caught too.
    for (int frame = 0; frame < 120 && !tap; ++frame) {
      tap = menu.NextTap(scenes.engine(), c.game == TapCase::Game::None ? nullptr : &controller);
      scenes.Step();
    }
    if (c.tapped.empty()) {
      EXPECT_FALSE(tap.has_value());
      continue;
    }
    ASSERT_TRUE(tap.has_value());
    // The tap is only a point and no click is sent, so the buttons are still in place when the ray
    // is cast.
    const engine::GameObject* hit = events.system.RaycastUi(*tap);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->name(), c.tapped);
  }
  DevStart::ResetForTests();
}

// Uses the same two buttons as the daily gift case above, but keeps asking after the first tap.
TEST(MMAutoPlayerMenuTest, ClaimsTheDailyGiftOnceThenPlaysOn) {
  // A claim that does not close the popup must not hold the player on it.
  DevStart::SceneAfterResource(DevStart::NextScene::Menu);
  tutorial_test::TutorialScenes scenes;
  engine::Screen::SetSize(540, 960);
  Events events(scenes.engine());
  scenes.Open("MenuScene", CanvasOf(CanvasButton("BtnPlayNow", 1.0f, -200) + ", " +
                                    CanvasButton("BtnDailyClaim")));
  MMAutoPlayerMenu menu;
  std::vector<std::string> taps;
  // Nothing answers the taps, so the claim button stays on screen throughout; the loop ends at the
  // second tap or after 200 frames.
  for (int frame = 0; frame < 200 && taps.size() < 2; ++frame) {
    if (auto tap = menu.NextTap(scenes.engine(), nullptr)) {
      const engine::GameObject* hit = events.system.RaycastUi(*tap);
      // A tap that hits no object is recorded as a word of its own, so it shows in the comparison
      // instead of dereferencing null.
      taps.push_back(hit != nullptr ? hit->name() : "nothing");
    }
    scenes.Step();
  }
  EXPECT_EQ(taps, (std::vector<std::string>{"BtnDailyClaim", "BtnPlayNow"}));
  DevStart::ResetForTests();
}

}  // namespace
}  // namespace game_test
