// The back key (Escape) in the game's own play scenes: it presses the pause button, then the
// continue button, and nothing while another panel covers them.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/backend/sdl/SdlAssetFactories.h"
#include "engine/backend/sdl/SdlAudio.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/services/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "game/adventure/MMHowPlayAdventure.h"
#include "game/adventure/MMarbleAdventureController.h"
#include "game/content/CipherSettings.h"
#include "game/data/MMDataManager.h"
#include "game/effects/MMPopupGamePause.h"
#include "game/effects/MMPopupResultControll.h"
#include "game/gameplay/MMMablesController.h"
#include "game/register_game_components.h"
#include "game/tutorial/MMPanelBeginTutorial.h"
#include "game/tutorial/MMTutorialMap1.h"
#include "tests/engine/EngineTestUtil.h"
#include "tests/game/content/ContentTestUtil.h"
#include "tests/game/content/PackedGameContent.h"
#include "tests/game/content/StartupTestUtil.h"

namespace ZOLT::MARBLE {
namespace {

// Drives the real start-up and play scenes with key events. Settings and run state live outside
// the engine, so they are reset on both sides of each test.
class MMPopupGamePauseBackKeyTest : public ::testing::Test {
 protected:
  MMPopupGamePauseBackKeyTest() {
    CORE::CipherSettings::ResetInstanceForTests();
    startup_test::ResetRun();
    engine::Screen::SetSize(540, 960);
    RegisterGameComponents(engine_.registry());
    engine::RegisterSdlAssetFactories(engine_.assets());
    engine::RegisterSdlAudioFactories(engine_.assets());
    engine_.AddSystem(&events_);
  }
  ~MMPopupGamePauseBackKeyTest() override {
    // The event system is declared after the engine and so is destroyed first. Removing it here
    // keeps the engine from holding a system that no longer exists while the other members are
    // torn down.
    engine_.RemoveSystem(&events_);
    startup_test::ResetRun();
    CORE::CipherSettings::ResetInstanceForTests();
  }

  /// Starts the game as the program does and opens `scene` on level `level`.
  void Open(const std::string& scene, int level) {
    ASSERT_TRUE(std::filesystem::exists(game_test::GameContent() / "bundles"))
        << "build the content target first";
    std::string error;
    ASSERT_TRUE(engine_.scenes().LoadSceneNow("SceneFlash", &error)) << error;
    // Lets the game walk from its first scene to the menu by itself, for at most 600 frames. The
    // assertion after it tells arrival from running out of frames.
    startup_test::StepUntilScene(engine_, frames_, "MenuScene", 600);
    ASSERT_EQ(engine_.scenes().activeSceneName(), "MenuScene");
    // The level is chosen before the play scene is loaded, so that the scene starts on it. Level 0
    // is the first one.
    MMDataManager::Instance().LevelMain(level);
    ASSERT_TRUE(engine_.scenes().LoadSceneNow(scene, &error)) << error;
    frames_.Step();
    pause_ = engine_.FindObjectOfType<MMPopupGamePause>();
    ASSERT_NE(pause_, nullptr);
    panel_ = pause_->_PanelPause;
    ASSERT_NE(panel_, nullptr);
  }

  /// Presses and releases the back key, then lets the popup's animations play.
  void Back(int framesAfter = 30) {
    // Press and release go in separate frames, so the game sees a full key stroke and the next
    // call counts as a new press.
    engine::InputEvent down;
    down.type = engine::InputEvent::Type::KeyDown;
    down.key = engine::Key::Escape;
    engine_.input().Push(down);
    frames_.Step();
    engine::InputEvent up = down;
    up.type = engine::InputEvent::Type::KeyUp;
    engine_.input().Push(up);
    frames_.Step(framesAfter);
  }

  // Both parts are needed: the how-to-play pages also stop the clock, but without the pause panel.
  // In that state Paused and Playing are both false, so neither is the opposite of the other.
  bool Paused() const { return panel_->activeInHierarchy() && engine_.clock().timeScale() == 0; }
  bool Playing() const {
    return !panel_->activeInHierarchy() && engine_.clock().timeScale() == 1.0f;
  }
  // Runs the button's handler directly, without a pointer event. It therefore works whether or not
  // something covers the button, and says nothing about covering.
  void Click(const std::string& name) {
    engine::GameObject* button = engine_.Find(name);
    ASSERT_NE(button, nullptr) << name;
    button->GetComponent<engine::ui::Button>()->onClick().Invoke();
  }

  // Declared before the engine because its path goes into the engine's options. It is also
  // destroyed after the engine, so the folder outlives whatever uses it.
  content_test::TempDir data_;
  engine::Engine engine_{
      engine::Engine::Options{5, game_test::GameContent().string(), data_.path().string()}};
  engine::Application app_{engine_};
  engine::test::FrameDriver frames_{engine_};
  engine::EventSystem events_{engine_};
  MMPopupGamePause* pause_ = nullptr;
  engine::GameObject* panel_ = nullptr;
};

// Takes one classic game through its states in turn: how-to-play pages, play, pause, the question
// over the pause panel, and the result screen. Each part starts from the state the previous one
// left, so their order matters.
TEST_F(MMPopupGamePauseBackKeyTest, ClassicBackPausesBackAgainContinuesNotOverOtherPanels) {
  Open("SceneGame", 0);
  auto* controller = MMMablesController::CurrentInstance();
  ASSERT_NE(controller, nullptr);
  // The first level opens under its how-to-play pages, which hold time until closed.
  auto* howPlay = engine_.FindObjectOfType<MMTutorialMap1>();
  ASSERT_NE(howPlay, nullptr);
  ASSERT_NE(howPlay->_btnOff, nullptr);
  Back();
  EXPECT_FALSE(panel_->activeInHierarchy());
  EXPECT_EQ(engine_.clock().timeScale(), 0.0f);
  howPlay->_btnOff->GetComponent<engine::ui::Button>()->onClick().Invoke();
  frames_.Step(240);  // past the count-down
  ASSERT_TRUE(Playing());

  Back();
  EXPECT_TRUE(Paused());
  Back();
  EXPECT_TRUE(Playing());
  // Held down, the key acts once.
  engine::InputEvent down;
  down.type = engine::InputEvent::Type::KeyDown;
  down.key = engine::Key::Escape;
  engine_.input().Push(down);
  // No release is sent during these 40 frames. If the held key kept acting, the second action
  // would continue the game and Paused would fail.
  frames_.Step(40);
  EXPECT_TRUE(Paused());
  engine::InputEvent up = down;
  up.type = engine::InputEvent::Type::KeyUp;
  engine_.input().Push(up);
  frames_.Step();

  // The leave-the-game question over the pause panel: Back leaves both where they are.
  Click("BtnPauseMenu");
  frames_.Step();
  engine::GameObject* question = engine_.Find("PanelUnfinished");
  ASSERT_NE(question, nullptr);
  ASSERT_TRUE(question->activeInHierarchy());
  Back();
  EXPECT_TRUE(question->activeInHierarchy());
  EXPECT_EQ(engine_.clock().timeScale(), 0.0f);
  // Answering the question closes it and the pause panel together and starts the clock again, so
  // play resumes without another Back.
  Click("BtnPlayOn");
  frames_.Step();
  ASSERT_TRUE(Playing());

  // The result screen: the game is over and its panel covers the pause button.
  controller->IsEndGame = true;
  controller->PopupResult->LoseGame(0);
  frames_.Step(60);
  // The result screen's clock speed is read, not assumed. What matters is that Back leaves it
  // unchanged and does not open the pause panel.
  const float scale = engine_.clock().timeScale();
  Back();
  EXPECT_FALSE(panel_->activeInHierarchy());
  EXPECT_EQ(engine_.clock().timeScale(), scale);
}

// The same rule in the adventure scene: Back neither pauses the game nor closes the how-to-play
// panel, and works as usual once that panel has been dismissed.
TEST_F(MMPopupGamePauseBackKeyTest, AdventureBackWaitsForTheHowToPlayPanel) {
  Open("SceneAdventure", 9);
  ASSERT_NE(MMarbleAdventureController::CurrentAdventureInstance(), nullptr);
  auto* howPlay = engine_.FindObjectOfType<MMHowPlayAdventure>();
  ASSERT_NE(howPlay, nullptr);
  Back();
  EXPECT_FALSE(panel_->activeInHierarchy());  // the law's panel holds the screen
  EXPECT_TRUE(howPlay->gameObject().activeInHierarchy());

  howPlay->_BtnBegin();
  // Gives the start of play time to finish after the panel closes. Playing is asserted before Back
  // is tried, so a later failure points at the key and not at the opening.
  frames_.Step(240);
  ASSERT_TRUE(Playing());
  Back();
  EXPECT_TRUE(Paused());
  Back();
  EXPECT_TRUE(Playing());
}

TEST_F(MMPopupGamePauseBackKeyTest, TutorialBackWaitsForTheIntroPanel) {
  Open("TutorialScene", 0);
  auto* intro = engine_.FindObjectOfType<MMPanelBeginTutorial>();
  ASSERT_NE(intro, nullptr);
  Back();
  EXPECT_FALSE(panel_->activeInHierarchy());

  // Calls the panel's begin handler directly, as the player's tap on its button would, to hand the
  // screen over to play.
  intro->_BtnBegin();
  frames_.Step(240);
  ASSERT_TRUE(Playing());
  Back();
  EXPECT_TRUE(Paused());
  Back();
  EXPECT_TRUE(Playing());
}

}  // namespace
}  // namespace ZOLT::MARBLE
