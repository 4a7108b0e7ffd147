// The screens of the tutorial scene: the intro panel that holds time until Begin, the pause
// popup on the tutorial's paths, and the tutorial's own simple pause panel.

#include <gtest/gtest.h>

#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/MMDataManager.h"
#include "game/effects/MMPopupGamePause.h"
#include "game/gameplay/MMGamePlayManager.h"
#include "game/tutorial/MMPanelBeginTutorial.h"
#include "game/tutorial/MMPopupGamePauseTutorial.h"
#include "tests/engine/EngineTestUtil.h"
#include "tests/game/tutorial/TutorialFixture.h"

namespace game_test {
namespace {

using C = UIColor;

// Twelve marbles in which neighbours always differ in colour. Tests pass it for both levels, so
// the chain is the same whichever kind is opened.
const std::vector<C> kLong = {C::BLUE, C::YELLOW, C::GREEN, C::BLUE, C::YELLOW, C::GREEN,
                              C::BLUE, C::YELLOW, C::GREEN, C::BLUE, C::YELLOW, C::GREEN};

// The intro panel: pictures by sprite name, so the test can tell them apart.
const std::string kBeginPanel = R"(
  { "id": "begin", "name": "Begin", "components": [ { "type": "RectTransform" },
      { "type": "MMPanelBeginTutorial", "_panelBeginTutorial": "beginPanel",
        "_LblBeginTutorial": "beginTitle", "_talkUseItem": "beginTalk",
        "_useBoom": "dot", "_useDestroy": "marble_red", "_shootBoom": "marble_red", "_shootDestroy": "dot",
        "_useItem": "beginPicture", "_imaBtnNext": "btnNext", "_imaBtnBack": "btnBack",
        "_btnNext": "btnNext", "_btnBack": "btnBack", "_btnBegin": "btnBegin", "_btnMenu": "btnMenu" } ],
    "children": [ { "id": "beginPanel", "name": "BeginPanel", "components": [ { "type": "RectTransform" } ],
      "children": [ )" + UiText("beginTitle") +
                                ", " + UiText("beginTalk") + R"(,
        { "id": "beginPicture", "name": "Picture", "components": [ { "type": "RectTransform" }, { "type": "Image" } ] },
        )" + UiButton("btnNext") +
                                ", " + UiButton("btnBack") + ", " + UiButton("btnBegin") + ", " +
                                UiButton("btnMenu") + " ] } ] }";

// The panel dims an arrow that leads nowhere to 0.5 and shows a usable one at 1.
float Alpha(const engine::ui::Image* image) {
  return image->color().a;
}

// Runs the intro panel once for each tutorial kind: both pages and back, then a long wait with
// time held, then Begin and the timers that start from it.
TEST(MMTutorialScreensTest, IntroPanelHoldsTimeAndTurnsItsTwoPagesUntilBegin) {
  // Kind 1 is the Destroy tutorial and kind 2 the Boom tutorial.
  for (const int kind : {1, 2}) {
    const bool destroy = kind == 1;
    SCOPED_TRACE(destroy ? "Destroy tutorial" : "Boom tutorial");
    TutorialGame g(kLong, kLong, kBeginPanel);
    MMMablesTutorialController& c = g.Open(kind);
    // One frame is run before the panel's texts and pictures are read.
    g.fixture().Step();
    auto& panel = *g.engine().FindObjectOfType<MMPanelBeginTutorial>();
    const std::string title = destroy ? "Destroy Tutorial" : "Boom Tutorial";
    const std::string select =
        destroy ? "Select Destroy Item on the right side!" : "Select Boom Item on the right side!";
    // The first page is checked twice, on opening and after Back, so its expectations are kept
    // together here. Arrow opacities are checked separately.
    auto page1 = [&] {
      EXPECT_EQ(panel._LblBeginTutorial->text(), title);
      EXPECT_EQ(panel._talkUseItem->text(), select);
      // The scene gives Destroy marble_red and then dot, and Boom the same two the other way
      // round. Within one kind the pages therefore differ, and on the same page the kinds differ,
      // so a mix-up either way fails.
      EXPECT_EQ(panel._useItem->sprite(), destroy ? panel._useDestroy : panel._useBoom);
    };
    page1();
    EXPECT_EQ(g.engine().clock().timeScale(), 0.0f);
    EXPECT_FLOAT_EQ(Alpha(panel._imaBtnBack), 0.5f);

    g.Click("btnNext");
    EXPECT_EQ(panel._talkUseItem->text(), "Shot to target marble that you want!");
    EXPECT_EQ(panel._useItem->sprite(), destroy ? panel._shootDestroy : panel._shootBoom);
    EXPECT_FLOAT_EQ(Alpha(panel._imaBtnNext), 0.5f);
    EXPECT_FLOAT_EQ(Alpha(panel._imaBtnBack), 1.0f);
    g.Click("btnBack");
    page1();
    EXPECT_FLOAT_EQ(Alpha(panel._imaBtnNext), 1.0f);
    EXPECT_FLOAT_EQ(Alpha(panel._imaBtnBack), 0.5f);

    // Nothing timed runs while the panel holds time: no countdown, no item unlock.
    g.fixture().Step(60 * 10);
    // Ten seconds of frames have passed, longer than both the 5 s after which the countdown is
    // checked below and the 8 s item lock, so a timer that ignored held time would show here.
    EXPECT_FALSE(c.BeginEnding());
    EXPECT_FALSE(g.Items()._canUseItem);

    // Begin acts within the click: time runs and the panel is off before another frame.
    g.Click("btnBegin");
    EXPECT_EQ(g.engine().clock().timeScale(), 1.0f);
    EXPECT_FALSE(panel._panelBeginTutorial->activeSelf());
    g.fixture().Step(60 * 5);
    EXPECT_TRUE(c.BeginEnding());
    EXPECT_FALSE(g.Items()._canUseItem);  // 8 s of play, not of the panel
    // Together with the 5 s above this makes 8 s of play, 480 frames, plus 4 frames of margin for
    // the unlock.
    g.fixture().Step(60 * 3 + 4);
    EXPECT_TRUE(g.Items()._canUseItem);
  }
}

// Menu is pressed while the panel is still open, without Begin, so leaving must not depend on the
// panel having been dismissed first.
TEST(MMTutorialScreensTest, IntroPanelMenuLeavesForTheMenu) {
  TutorialGame g(kLong, kLong, kBeginPanel);
  g.Open(2);
  g.fixture().Step();
  g.Click("btnMenu");
  g.fixture().Step(2);
  EXPECT_EQ(g.engine().scenes().activeSceneName(), "MenuScene");
}

// The game scene's pause popup as the tutorial scene has it: on the tutorial controller, its
// restart and menu buttons on the tutorial's paths.
const std::string kPausePopup = R"(
  { "id": "pause", "name": "Pause", "components": [ { "type": "RectTransform" },
      { "type": "MMPopupGamePause", "_PanelPause": "pausePanel", "_isGamePlay": false,
        "_btnShow": "btnPause", "_btnClose": "btnContinue", "_btnBackMenuTutorial": "btnPauseMenu",
        "_btnRestarTutorial": "btnPauseRestart" } ],
    "children": [ )" + UiButton("btnPause") +
                                R"(,
      { "id": "pausePanel", "name": "PausePanel", "active": false, "components": [ { "type": "RectTransform" } ],
        "children": [ )" + UiButton("btnContinue") +
                                ", " + UiButton("btnPauseMenu") + ", " +
                                UiButton("btnPauseRestart") + " ] } ] }";

// Opens and closes the pause popup during play, then shows that its button does nothing once the
// tutorial has ended.
TEST(MMTutorialScreensTest, PausePopupOpensOnTheTutorialUntilItEnds) {
  TutorialGame g(kLong, kLong, kPausePopup);
  MMMablesTutorialController& c = g.Play(2);
  auto& pause = *g.engine().FindObjectOfType<MMPopupGamePause>();
  // With _isGamePlay false in the scene text the popup takes the tutorial controller and leaves
  // the one of the normal game null.
  EXPECT_EQ(pause._controllerTutorial, &c);
  EXPECT_EQ(pause._controller, nullptr);

  g.Click("btnPause");
  EXPECT_TRUE(pause._PanelPause->activeSelf());
  // The panel shows at once, but time is checked only half a second later, since it may stop after
  // the opening.
  g.fixture().Step(30);
  EXPECT_EQ(g.engine().clock().timeScale(), 0.0f);
  g.Click("btnContinue");
  // Closing runs the other way round: time runs again within the click, while the panel gets half
  // a second to go.
  EXPECT_EQ(g.engine().clock().timeScale(), 1.0f);
  g.fixture().Step(30);
  EXPECT_FALSE(pause._PanelPause->activeSelf());

  // The loss is forced through its flag instead of being played out; the controller is given up to
  // 10 frames to turn it into the end of the game.
  c.IsLose = true;
  g.fixture().StepUntil([&] { return c.IsEndGame; }, 10);
  g.Click("btnPause");
  EXPECT_FALSE(pause._PanelPause->activeSelf());
}

// Leaves the paused tutorial by each button in turn. Both must restore time, keep the four lives
// and keep the stored kind, which a restart needs to open the same tutorial again.
TEST(MMTutorialScreensTest, PausePopupRestartsTheTutorialOrLeavesWithoutCostingALife) {
  struct Case {
    const char* button;
    const char* scene;
  };
  for (const Case& k :
       {Case{"btnPauseRestart", "TutorialScene"}, Case{"btnPauseMenu", "MenuScene"}}) {
    SCOPED_TRACE(k.button);
    TutorialGame g(kLong, kLong, kPausePopup);
    MMDataManager& data = MMDataManager::Instance();
    data.Live(4);
    g.Play(1);
    g.Click("btnPause");
    g.fixture().Step(30);
    // Asserted because the later check for a time scale of 1 would prove nothing if time had never
    // stopped.
    ASSERT_EQ(g.engine().clock().timeScale(), 0.0f);
    g.Click(k.button);
    g.fixture().Step(2);
    EXPECT_EQ(g.engine().scenes().activeSceneName(), k.scene);
    EXPECT_EQ(g.engine().clock().timeScale(), 1.0f);
    EXPECT_EQ(data.Live(), 4);
    EXPECT_EQ(data._FlagTutorial(), 1);
  }
}

// Builds the pause panel by hand on a bare engine, with no tutorial scene, and pins down its
// delays: time stops some way into the opening, and the panel goes some way after closing.
TEST(MMTutorialScreensTest, TutorialPausePanelStopsTimeAfterItOpensAndLeavesThePauseFlag) {
  engine::Engine engine{engine::Engine::Options{1, TEST_CONTENT_DIR, ""}};
  engine::test::FrameDriver frames{engine};
  // The manager is a shared instance, so it is reset before the pause flag is read at the end.
  ZOLT::MARBLE::MMGamePlayManager::ResetInstanceForTests();
  engine::GameObject& root = engine.CreateObject("PausePanelTutorial");
  // The animator sits on the root, which stays active while the panel below it is switched off.
  auto& anim = root.AddComponent<engine::Animator>();
  engine::GameObject& panel = engine.CreateObject("PanelPause", &root.transform());
  panel.SetActive(false);
  auto& pause = root.AddComponent<ZOLT::MARBLE::MMPopupGamePauseTutorial>();
  // The fields are set by hand before the first frame, as no scene text wires them here.
  pause._PanelPause = &panel;
  pause._animPause = &anim;
  frames.Step();
  EXPECT_FALSE(anim.GetBool("Panel_Pause"));

  pause.Show();
  EXPECT_TRUE(panel.activeSelf());
  // Time still runs 12 frames after Show and has stopped by frame 24, so the stop must fall
  // between 0.2 s and 0.4 s.
  frames.Step(12);  // 0.2 s
  EXPECT_EQ(engine.clock().timeScale(), 1.0f);
  frames.Step(12);
  EXPECT_EQ(engine.clock().timeScale(), 0.0f);

  // Time is back at once, but the panel stays for the closing animation: still on after 6 frames,
  // off by frame 18, so between 0.1 s and 0.3 s.
  pause.Close();
  EXPECT_EQ(engine.clock().timeScale(), 1.0f);
  EXPECT_TRUE(anim.GetBool("Panel_Pause"));
  frames.Step(6);
  EXPECT_TRUE(panel.activeSelf());  // the closing animation still plays
  frames.Step(12);
  EXPECT_FALSE(panel.activeSelf());

  // Closed before time stopped: it never stops.
  pause.Show();
  // Only 0.1 s, well before the stop is due. The 60 frames after Close run far past that moment,
  // so a stop left pending would show.
  frames.Step(6);
  pause.Close();
  frames.Step(60);
  EXPECT_EQ(engine.clock().timeScale(), 1.0f);
  // Neither round of opening and closing may set the normal game's pause flag.
  EXPECT_FALSE(ZOLT::MARBLE::MMGamePlayManager::getInstance().GamePause);
}

}  // namespace
}  // namespace game_test
