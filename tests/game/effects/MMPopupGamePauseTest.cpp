/*
 * Drives the pause popup through opening, closing and a refused opening, reading the engine clock,
 * the panel and the manager's pause flag after each step. The fixture builds a scene by hand and
 * wires the popup to it. Show and Close act at once on some state and later on the rest, so the
 * tests step 1/60 s frames between checks. The pause flag lives in a singleton, which is reset
 * around each test.
 */
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/effects/MMPopupGamePause.h"
#include "game/gameplay/MMGamePlayManager.h"
#include "game/gameplay/MMMablesController.h"
#include "game/services/MMGameTime.h"
#include "tests/engine/EngineTestUtil.h"

namespace ZOLT::MARBLE {
namespace {

class MMPopupGamePauseTest : public ::testing::Test {
 protected:
  MMPopupGamePauseTest() {
    MMGamePlayManager::ResetInstanceForTests();
    // A controller that never wakes: the test sets its end-of-game flag.
    engine::GameObject& game = engine_.CreateObject("Controller");
    game.SetActive(false);
    controller_ = &game.AddComponent<MMMablesController>();

    engine::GameObject& root = engine_.CreateObject("PopupPause");
    anim_ = &root.AddComponent<engine::Animator>();
    panel_ = &engine_.CreateObject("PanelPause", &root.transform());
    panel_->SetActive(false);
    pause_ = &root.AddComponent<MMPopupGamePause>();
    pause_->_PanelPause = panel_;
    pause_->_animPause = anim_;
    pause_->_controller = controller_;
    hooks_ = &engine_.CreateObject("MMGameTime").AddComponent<MMGameTime>();
    frames_.Step();
  }
  // Runs before the members are destroyed, so the engine still exists during the reset.
  ~MMPopupGamePauseTest() override { MMGamePlayManager::ResetInstanceForTests(); }

  float TimeScale() { return engine_.clock().timeScale(); }

  // Must stay above frames_, which is built from a reference to it.
  engine::Engine engine_{engine::Engine::Options{1, TEST_CONTENT_DIR, ""}};
  engine::test::FrameDriver frames_{engine_};
  MMMablesController* controller_ = nullptr;
  engine::Animator* anim_ = nullptr;
  engine::GameObject* panel_ = nullptr;
  MMPopupGamePause* pause_ = nullptr;
  MMGameTime* hooks_ = nullptr;
};

// The clock stops between 0.2 s and 0.4 s after Show, but Close restarts it immediately. The panel
// hides between 0.1 s and 0.3 s after Close.
TEST_F(MMPopupGamePauseTest, OpeningFreezesPlayAfterTheOpeningAnimation) {
  pause_->Show();
  EXPECT_TRUE(panel_->activeSelf());
  EXPECT_TRUE(MMGamePlayManager::getInstance().GamePause);
  EXPECT_EQ(hooks_->flagFocus(), 1) << "a paused run sends no open time at quit";
  frames_.Step(12);  // 0.2 s
  EXPECT_EQ(TimeScale(), 1.0f);
  frames_.Step(12);  // 0.4 s
  EXPECT_EQ(TimeScale(), 0.0f);

  pause_->Close();
  EXPECT_EQ(TimeScale(), 1.0f);
  EXPECT_TRUE(anim_->GetBool("Panel_Pause"));
  frames_.Step(6);
  EXPECT_TRUE(panel_->activeSelf());  // the closing animation still plays
  frames_.Step(12);
  EXPECT_FALSE(panel_->activeSelf());
  // A paused game's play time is not recorded.
  EXPECT_TRUE(MMGamePlayManager::getInstance().GamePause);
}

TEST_F(MMPopupGamePauseTest, ClosingQuicklyCancelsThePendingStopAndReopeningResetsTheClosing) {
  pause_->Show();
  frames_.Step(6);
  pause_->Close();
  frames_.Step(60);
  EXPECT_EQ(TimeScale(), 1.0f);

  pause_->Show();
  frames_.Step(3);
  pause_->Close();
  frames_.Step(3);
  pause_->Show();  // reopened before the panel hid
  EXPECT_FALSE(anim_->GetBool("Panel_Pause"));
  // These 30 frames outlast the 18 within which a close hides the panel, so a hide left over from
  // the earlier Close would show here.
  frames_.Step(30);
  EXPECT_TRUE(panel_->activeSelf());
  EXPECT_EQ(TimeScale(), 0.0f);
}

TEST_F(MMPopupGamePauseTest, PauseAfterTheGameEndedDoesNothing) {
  controller_->IsEndGame = true;
  pause_->Show();
  frames_.Step(30);
  EXPECT_FALSE(panel_->activeSelf());
  EXPECT_FALSE(MMGamePlayManager::getInstance().GamePause);
  EXPECT_EQ(hooks_->flagFocus(), 0);
  EXPECT_EQ(TimeScale(), 1.0f);
}

}  // namespace
}  // namespace ZOLT::MARBLE
