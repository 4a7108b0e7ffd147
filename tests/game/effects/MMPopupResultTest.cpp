/*
 * Runs the result screens from the end of a level to the player's next choice: lose or win, stars,
 * gift boxes, then next level or restart. WinGame or LoseGame picks the screen and records the
 * level; for a win, Show then starts the timed parts, which the tests follow by stepping 1/60 s
 * frames. The buttons stay hidden until the gift step is over, either by its countdown or through
 * the gift popup. Level, reward and save state sit in singletons that are reset around each test,
 * while scene loads run against two small scenes written to a temporary folder.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Text.h"
#include "game/content/IOManager.h"
#include "game/data/MMDataManager.h"
#include "game/data/MMLevelManager.h"
#include "game/data/MMReadDataJson.h"
#include "game/economy/MMAdsManager.h"
#include "game/economy/MMPopupClamGift.h"
#include "game/economy/MMRewards.h"
#include "game/effects/MMPopupGameResult.h"
#include "game/effects/MMPopupResultControll.h"
#include "game/menu/MMButtonManager.h"
#include "game/tutorial/MMPopup_Tutorial.h"
#include "tests/engine/EngineTestUtil.h"
#include "tests/engine/TempDir.h"
#include "tests/game/effects/ScreensTestUtil.h"

namespace ZOLT::MARBLE {
namespace {

// Also called inside the next-level test, where each case needs fresh data. The level catalogue
// must be filled again afterwards, since its singleton is dropped too.
void ResetSingletons() {
  MMDataManager::ResetInstanceForTests();
  MMReadDataJson::ResetInstanceForTests();
  MMLevelManager::ResetInstanceForTests();
  MMAdsManager::ResetInstanceForTests();
  MMRewards::ResetForTests();
}

class MMPopupResultTest : public ::testing::Test {
 protected:
  // Levels run from 0 to 119, which leaves room for the step from 99 to 100 and makes 119 the
  // last.
  static constexpr int kLevels = 120;

  MMPopupResultTest() {
    ResetSingletons();
    // Only level 10 carries a game law, so winning level 9 is the one step that leads into an
    // adventure level.
    screens_test::InitCatalogue(kLevels, {10});
    engine::GameObject& root = engine_.CreateObject("PopupResult");
    control_ = &root.AddComponent<MMPopupResultControll>();
    control_->_panelResult = &Hidden("PanelResult", &root);
    control_->_popupLose = &Hidden("PopupLose", &root);
    engine::GameObject& win = Hidden("PopupWin", &root);
    control_->_popupWin = &win;
    win_ = &win.AddComponent<MMPopupGameResult>();
    win_->LblScore = &Label("LblScore", win);
    win_->_textIfGoldAquaZero = &Label("Talk", win);
    win_->_star1 = &Hidden("Star1", &win);
    win_->_star2 = &Hidden("Star2", &win);
    win_->_star3 = &Hidden("Star3", &win);
    // Starts active, unlike the objects made with Hidden; the tests check when it closes.
    win_->_PanelGift = &engine_.CreateObject("PanelGift", &win.transform());
    win_->_txtTime = &Label("TxtTime", *win_->_PanelGift);
    win_->_panelBtn = &engine_.CreateObject("PanelBtn", &win.transform());
    win_->_btnNextLevel = &engine_.CreateObject("BtnNext", &win_->_panelBtn->transform());
    for (engine::Animator** box : {&win_->_gift1, &win_->_gift2, &win_->_gift3}) {
      *box = &engine_.CreateObject("Gift", &win_->_PanelGift->transform())
                  .AddComponent<engine::Animator>();
    }
    engine::GameObject& gift = Hidden("PopupClamGift", &root);
    win_->_clamGift = &gift.AddComponent<MMPopupClamGift>();
    win_->_clamGift->_popupClamGift = &gift;
    // The gift popup gets the result screen's own button panel, which lets it bring the buttons
    // back when it closes.
    win_->_clamGift->_lblBtn = win_->_panelBtn;
    control_->_resultWin = win_;

    engine::GameObject& tutorial = engine_.CreateObject("Tutorial");
    tutorial_ = &tutorial.AddComponent<MMPopup_Tutorial>();
    tutorial_->_panelTutorial = &Hidden("PanelTutorial", &tutorial);
    control_->_buttonManager = &engine_.CreateObject("Buttons").AddComponent<MMButtonManager>();
    control_->_tutorial = tutorial_;
    // The screens' scene loads must not take the fixture with them.
    for (engine::GameObject* keep : {&root, &tutorial, &control_->_buttonManager->gameObject()}) {
      engine_.DontDestroyOnLoad(*keep);
    }
  }
  ~MMPopupResultTest() override { ResetSingletons(); }

  engine::GameObject& Hidden(const char* name, engine::GameObject* parent) {
    engine::GameObject& obj = engine_.CreateObject(name, &parent->transform());
    obj.SetActive(false);
    return obj;
  }
  engine::ui::Text& Label(const char* name, engine::GameObject& parent) {
    return engine_.CreateObject(name, &parent.transform()).AddComponent<engine::ui::Text>();
  }
  std::vector<bool> Stars() const {
    return {win_->_star1->activeSelf(), win_->_star2->activeSelf(), win_->_star3->activeSelf()};
  }
  // Same order as a real win needs here: the controller opens the screen for the level first, then
  // the popup fills in score and stars.
  void Win(int level, int star = 3) {
    control_->WinGame(level);
    win_->Show(1234, star, level);
  }
  MMDataManager& data() { return MMDataManager::Instance(); }

  // Must be declared before engine_, whose initializer writes the scenes into this folder.
  engine::test::TempDir content_{"result-screens"};
  engine::Engine engine_{
      engine::Engine::Options{1, screens_test::WriteScenes(content_.path()), ""}};
  engine::test::FrameDriver frames_{engine_};
  MMPopupResultControll* control_ = nullptr;
  MMPopupGameResult* win_ = nullptr;
  MMPopup_Tutorial* tutorial_ = nullptr;
};

TEST_F(MMPopupResultTest, LoseShowsTheLoseScreenOverTheBackdrop) {
  control_->LoseGame(7);
  EXPECT_TRUE(control_->_popupLose->activeSelf());
  EXPECT_TRUE(control_->_panelResult->activeSelf());
  EXPECT_FALSE(control_->_popupWin->activeSelf());
  EXPECT_EQ(control_->_levelCurent, 7);
}

TEST_F(MMPopupResultTest, WinShowsTheScoreAndTheStarsOneByOne) {
  struct Case {
    int star;
    std::vector<bool> shown;
  };
  const std::vector<Case> cases = {{1, {true, false, false}},
                                   {2, {true, true, false}},
                                   {3, {true, true, true}},
                                   {0, {true, true, true}},  // any other count shows all three
                                   {5, {true, true, true}}};
  // All cases reuse one popup, so each Win must also hide the stars the case before it left on.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.star);
    Win(4, c.star);
    EXPECT_TRUE(control_->_panelResult->activeSelf());
    EXPECT_FALSE(control_->_popupLose->activeSelf());
    EXPECT_EQ(control_->_levelCurent, 4);
    EXPECT_EQ(win_->LblScore->text(), "Score: 1234");
    EXPECT_EQ(Stars(), (std::vector<bool>{false, false, false}));
    frames_.Step(24);  // 0.4 s: the first star only
    EXPECT_EQ(Stars(), (std::vector<bool>{true, false, false}));
    // Adds to the 24 frames above: 60 in all, or 1.0 s since the win.
    frames_.Step(36);  // 1.0 s: every star due
    EXPECT_EQ(Stars(), c.shown);
  }
}

TEST_F(MMPopupResultTest, UnchosenGiftsCloseAfterTenSecondsAndTheButtonsAppear) {
  Win(4);
  EXPECT_FALSE(win_->_panelBtn->activeSelf());
  EXPECT_EQ(win_->_txtTime->text(), "10");
  frames_.Step(60 * 9 + 30);  // 9.5 s
  // With half a second left the label still reads 1, not 0.
  EXPECT_EQ(win_->_txtTime->text(), "1");
  EXPECT_TRUE(win_->_PanelGift->activeSelf());
  EXPECT_FALSE(win_->_panelBtn->activeSelf());
  // Passes the limit: 570 + 60 frames is 10.5 s.
  frames_.Step(60);
  EXPECT_FALSE(win_->_PanelGift->activeSelf());
  EXPECT_FALSE(win_->_txtTime->gameObject().activeSelf());
  EXPECT_TRUE(win_->_panelBtn->activeSelf());
  EXPECT_TRUE(win_->_btnNextLevel->activeSelf());
}

// Box 2 is taken 3 s into the countdown. The gift popup then opens between 1 s and 2 s later, and
// the buttons return only after that popup has closed.
TEST_F(MMPopupResultTest, OnlyTheFirstGiftBoxCountsAndItStopsTheCountdown) {
  Win(4);
  frames_.Step(60 * 3);
  win_->_PanelGiftForPlayerBtn2();
  win_->_PanelGiftForPlayerBtn3();  // a second box: nothing
  EXPECT_EQ(win_->_isbtn, 2);
  EXPECT_FALSE(win_->_flagCanGetGift);
  EXPECT_FALSE(win_->_gift1->GetBool("Receive"));
  EXPECT_TRUE(win_->_gift2->GetBool("Receive"));
  EXPECT_FALSE(win_->_gift3->GetBool("Receive"));
  EXPECT_FALSE(win_->_txtTime->gameObject().activeSelf());
  const std::string frozen = win_->_txtTime->text();

  frames_.Step(60);  // 1 s: the gift popup is not open yet
  EXPECT_TRUE(win_->_PanelGift->activeSelf());
  EXPECT_FALSE(win_->_clamGift->gameObject().activeSelf());
  frames_.Step(60);  // past 1.5 s: the popup opens on box 2, the buttons wait for it
  EXPECT_FALSE(win_->_PanelGift->activeSelf());
  EXPECT_TRUE(win_->_clamGift->gameObject().activeSelf());
  EXPECT_EQ(win_->_clamGift->_isbtn, 2);
  EXPECT_EQ(win_->_clamGift->_levelCurent, 4);
  // One reward in total, so the click on box 3 granted nothing either.
  EXPECT_EQ(MMRewards::Granted().size(), 1u);
  EXPECT_FALSE(win_->_panelBtn->activeSelf());
  EXPECT_EQ(win_->_textIfGoldAquaZero->text(), "Let's try next level!");
  frames_.Step(60 * 6);  // the popup's countdown closes it and brings the buttons back
  EXPECT_FALSE(win_->_clamGift->gameObject().activeSelf());
  EXPECT_TRUE(win_->_panelBtn->activeSelf());
  // By now 3 + 2 + 6 + 3 = 14 s have passed since the win, well over the ten seconds, yet the
  // label has kept its text.
  frames_.Step(60 * 3);  // the result screen's stopped countdown never runs out
  EXPECT_EQ(win_->_txtTime->text(), frozen);
}

TEST_F(MMPopupResultTest, TheLastLevelHasNoNextButtonAndSaysComingSoon) {
  Win(kLevels - 1);
  EXPECT_FALSE(win_->_btnNextLevel->activeSelf());
  win_->_PanelGiftForPlayerBtn1();
  // 100 frames is about 1.67 s, just past the 1.5 s delay after which the gift popup opens and the
  // text is set.
  frames_.Step(100);
  EXPECT_EQ(win_->_textIfGoldAquaZero->text(), "Next level coming soon!");

  // Switched on by hand because the last level hid it; the check below then shows that level 118
  // leaves the button alone, not that it restores it.
  win_->_btnNextLevel->SetActive(true);
  Win(kLevels - 2);  // the level before keeps its button
  EXPECT_TRUE(win_->_btnNextLevel->activeSelf());
}

TEST_F(MMPopupResultTest, NextLevelLoadsTheGameOrOpensAnItemTutorialOnce) {
  struct Case {
    int level;
    bool nextHasStar;
    std::string tutorial;  // "" when the next game loads
    bool adventureNext;
  };
  // The tutorial depends on the level after the one won. Winning 8 leads to level 9, which opens
  // the Destroy tutorial only while 9 has no stars; 18 does the same for Boom through level 19.
  // Winning 9 leads to the law level 10, and 99 also sets the success flag.
  const std::vector<Case> cases = {
      {8, false, "Destroy", false}, {8, true, "", false}, {18, false, "Boom", false},
      {18, true, "", false},        {9, false, "", true}, {4, false, "", false},
      {99, false, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    ResetSingletons();
    screens_test::InitCatalogue(kLevels, {10});
    if (c.nextHasStar) data().SaveGameLevel(c.level + 1, 100, 2);
    // Starts from the opposite of the expected value, so the check after the click can't pass
    // unless the click changed it.
    data().IsPlayAdventure(!c.adventureNext);
    // Leaves LoadScene behind, or a case that should open a tutorial would still find it active
    // from the case before.
    engine_.scenes().LoadSceneNow("MenuScene");
    // A tutorial case switches the result screen off, so it has to be switched on again for the
    // next one.
    control_->gameObject().SetActive(true);

    control_->WinGame(c.level);
    control_->OnClickNextLevel();
    frames_.Step(3);
    EXPECT_EQ(data().IsPlayAdventure(), c.adventureNext);
    // Checks both directions: LoadScene is active exactly when no tutorial is expected.
    EXPECT_EQ(engine_.scenes().activeSceneName() == "LoadScene", c.tutorial.empty());
    if (!c.tutorial.empty()) {
      EXPECT_EQ(tutorial_->ShownItem(), c.tutorial);
      EXPECT_TRUE(tutorial_->_panelTutorial->activeSelf());
      EXPECT_FALSE(control_->gameObject().activeSelf());
    }
    EXPECT_EQ(CORE::IOManager::Instance().GetBool("FlagSucces100", false), c.level == 99);
  }
}

// Restart must go by the level passed to WinGame, 5, and write it back over the stored 6 before
// the scene loads.
TEST_F(MMPopupResultTest, RestartReplaysTheLevelThatEnded) {
  data().LevelMain(6);  // the win already moved on
  control_->WinGame(5);
  control_->OnClickRestart();
  frames_.Step(3);
  EXPECT_EQ(data().LevelMain(), 5);
  EXPECT_EQ(engine_.scenes().activeSceneName(), "LoadScene");
}

}  // namespace
}  // namespace ZOLT::MARBLE
