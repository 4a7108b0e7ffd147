/*
 * Drives the button manager's calls for leaving a game and for the locked spin button, on objects
 * the fixture builds by hand. The controller's end-of-game flag decides whether a leave request
 * opens the question panel or loads a scene. Leaving also takes a life from the shared
 * MMDataManager, so the fixture resets that singleton around each test. Scene changes and the
 * hint's end are read back only after frames have been stepped.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/data/MMDataManager.h"
#include "game/economy/MMAdsManager.h"
#include "game/effects/MMPopupUnfinishedGame.h"
#include "game/gameplay/MMMablesController.h"
#include "game/menu/MMButtonManager.h"
#include "tests/engine/EngineTestUtil.h"
#include "tests/engine/TempDir.h"
#include "tests/game/effects/ScreensTestUtil.h"

namespace ZOLT::MARBLE {
namespace {

class MMButtonManagerTest : public ::testing::Test {
 protected:
  MMButtonManagerTest() {
    MMDataManager::ResetInstanceForTests();
    MMAdsManager::ResetInstanceForTests();
    engine_.scenes().LoadSceneNow("MenuScene");  // a scene to leave
    engine::GameObject& game = engine_.CreateObject("Controller");
    game.SetActive(false);  // never wakes: the test sets its end-of-game flag
    controller_ = &game.AddComponent<MMMablesController>();

    engine::GameObject& unfinished = engine_.CreateObject("Unfinished");
    unfinished_ = &unfinished.AddComponent<MMPopupUnfinishedGame>();
    unfinished_->_panelUnfinishGame = &Hidden("Question", unfinished);
    unfinished_->_btnBackMenu = &Hidden("BtnConfirmMenu", unfinished);
    unfinished_->_btnRestart = &Hidden("BtnConfirmRestart", unfinished);

    engine::GameObject& root = engine_.CreateObject("Buttons");
    buttons_ = &root.AddComponent<MMButtonManager>();
    buttons_->_unfinishedGame = unfinished_;
    buttons_->_talkUnlock = &Hidden("TalkUnlock", root);
    frames_.Step();
    // The manager has found the controller by itself although that object is inactive. The tests
    // steer it through this pointer, so a different controller here would make their flag
    // meaningless.
    EXPECT_EQ(buttons_->_controller, controller_);
  }
  ~MMButtonManagerTest() override {
    // Members are destroyed after this body, so the engine still exists while the singletons are
    // reset.
    MMDataManager::ResetInstanceForTests();
    MMAdsManager::ResetInstanceForTests();
  }

  // Starts the object inactive, so a later active state shows that the code under test turned it
  // on.
  engine::GameObject& Hidden(const char* name, engine::GameObject& parent) {
    engine::GameObject& obj = engine_.CreateObject(name, &parent.transform());
    obj.SetActive(false);
    return obj;
  }
  std::string SceneAfterFrames() {
    frames_.Step(5);
    return engine_.scenes().activeSceneName();
  }
  MMDataManager& data() { return MMDataManager::Instance(); }

  engine::test::TempDir content_{"button-manager"};
  // Needs content_ declared above it, because the scenes are written into that folder while the
  // engine's options are built.
  engine::Engine engine_{
      engine::Engine::Options{1, screens_test::WriteScenes(content_.path()), ""}};
  engine::test::FrameDriver frames_{engine_};
  MMMablesController* controller_ = nullptr;
  MMPopupUnfinishedGame* unfinished_ = nullptr;
  MMButtonManager* buttons_ = nullptr;
};

TEST_F(MMButtonManagerTest, LeavingARunningGameAsksFirst) {
  buttons_->LoadGameScene();
  EXPECT_TRUE(unfinished_->_panelUnfinishGame->activeSelf());
  EXPECT_TRUE(unfinished_->_btnRestart->activeSelf());
  EXPECT_FALSE(unfinished_->_btnBackMenu->activeSelf());
  buttons_->ClickBackMenu();
  EXPECT_TRUE(unfinished_->_btnBackMenu->activeSelf());
  EXPECT_FALSE(unfinished_->_btnRestart->activeSelf());
  EXPECT_EQ(SceneAfterFrames(), "MenuScene");  // nothing loaded

  unfinished_->_BtnPlayContinues();
  EXPECT_FALSE(unfinished_->_panelUnfinishGame->activeSelf());
}

TEST_F(MMButtonManagerTest, AnEndedGameLoadsTheNextGameAtOnce) {
  controller_->IsEndGame = true;
  buttons_->LoadGameScene();
  EXPECT_FALSE(unfinished_->_panelUnfinishGame->activeSelf());
  EXPECT_EQ(SceneAfterFrames(), "LoadScene");
}

TEST_F(MMButtonManagerTest, LeavingChargesOneLifePerGameScene) {
  struct Case {
    int lives;
    bool backFirst;
    int livesAfter;
    std::string scene;
  };
  // With 5 lives Restart takes one and loads the next game; with 1 it leaves 0 and ends in the
  // menu. In the last case Back takes the life, 5 to 4, and Restart takes none.
  const std::vector<Case> cases = {
      {5, false, 4, "LoadScene"},
      {1, false, 0, "MenuScene"},  // no life left: the menu instead of a new game
      {5, true, 4, ""},            // Back then Restart: still one life
  };
  // The charge is made once per scene, so each case loads the scene anew and adds its own manager.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lives << (c.backFirst ? " back first" : ""));
    engine_.scenes().LoadSceneNow("MenuScene");
    engine::GameObject& root = engine_.CreateObject("Buttons");
    auto& buttons = root.AddComponent<MMButtonManager>();
    frames_.Step();
    data().Live(c.lives);
    if (c.backFirst) buttons._BtnBackMenu();
    buttons._BtnRestartGame();
    EXPECT_EQ(data().Live(), c.livesAfter);
    if (!c.backFirst) {
      EXPECT_EQ(SceneAfterFrames(), c.scene);
    }
    // Lets a load still pending from this case finish before the next case loads its scene.
    frames_.Step(5);
  }
}

TEST_F(MMButtonManagerTest, LockedSpinShowsItsHintForThreeSecondsWithoutRestarting) {
  buttons_->_BtnPanelSpin();
  EXPECT_TRUE(buttons_->_talkUnlock->activeSelf());
  // At 60 frames a second the hint lasts 180 frames. The second press comes at 120 and the check
  // at 186; a restarted hint would still show until 300.
  frames_.Step(120);
  buttons_->_BtnPanelSpin();  // meanwhile: the running hint keeps its end
  frames_.Step(66);
  EXPECT_FALSE(buttons_->_talkUnlock->activeSelf());
  EXPECT_FALSE(buttons_->i);
}

}  // namespace
}  // namespace ZOLT::MARBLE
