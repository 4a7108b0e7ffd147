/*
 * Covers the lives shown in the menu, the clock that refills them and the panel that offers one
 * more for watching a video. Tests set the lives, the gold or the fake clock, step frames and read
 * the labels and active flags that result. A refill period is 900 seconds, and a life arrives once
 * more than that has passed, up to five lives. The panel takes its look from the lives when it
 * opens and changes it when a video result arrives. Its buttons start a closing animation that
 * hides the root some frames later.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/SettingsStore.h"
#include "engine/ui/Button.h"
#include "game/economy/MMPanelPlusHeartADS.h"
#include "game/economy/MMTimeManager.h"
#include "game/economy/MMTimeToPlay.h"
#include "tests/game/economy/EconomyFixture.h"

namespace ZOLT::MARBLE {
namespace {

using test::EconomyFixture;

// Minutes are not carried into hours, so 3600 gives 60:00, and a negative time is shown as 00:00.
// For 700 seconds the split is 11 * 60 + 40, hence 11:40.
TEST(MMTimeToPlayTest, FormatTimeWritesWholeMinutesAndSeconds) {
  const std::vector<std::pair<std::int64_t, std::string>> cases = {
      {899, "14:59"}, {900, "15:00"}, {700, "11:40"},  {59, "00:59"},
      {0, "00:00"},   {-3, "00:00"},  {3600, "60:00"},
  };
  for (const auto& [seconds, text] : cases) {
    EXPECT_EQ(MMTimeToPlay::FormatTime(seconds), text) << seconds;
  }
}

/// The menu's lives indicator with its refill panel, shop, hands and the refill clock.
class LivesIndicatorTest : public EconomyFixture {
 protected:
  /// Builds the indicator (awake at once) after the lives are as the test wants them.
  MMTimeToPlay& MakeIndicator() {
    engine_.CreateObject("Clock").AddComponent<MMTimeManager>();
    engine::GameObject& root = Inactive("Lives");
    root.SetTag("PlusLives");
    MMTimeToPlay& lives = root.AddComponent<MMTimeToPlay>();
    lives._timeToPlay = &Label("Count");
    lives._txtTimeOut = &Label("TimeOut");
    lives._hetLuotChoi = &Inactive("Refill");
    lives._panelShop = &Inactive("Shop");
    lives._imaHand = &Inactive("Hand");
    lives._imaHandAtShop = &Inactive("HandAtShop");
    // Activation comes last because a start without lives opens the shop and the refill panel
    // right here, through the pointers set above.
    root.SetActive(true);
    return lives;
  }
};

TEST_F(LivesIndicatorTest, LabelColourAndCountFollowTheLives) {
  struct Case {
    int lives;
    const char* text;
    bool red;
  };
  const Case cases[] = {{5, "5/5", false}, {2, "2/5", false}, {1, "1/5", true}, {0, "0/5", true}};
  MMTimeToPlay& indicator = MakeIndicator();
  indicator._hetLuotChoi->SetActive(false);  // opened by a start without lives
  for (const Case& c : cases) {
    SetLives(c.lives);
    frames_.Step();
    EXPECT_EQ(indicator._timeToPlay->text(), c.text);
    // Compares with white alone, so the exact warning colour is left open. The label leaves white
    // at one life and below.
    EXPECT_EQ(indicator._timeToPlay->color() == engine::Color::White(), !c.red) << c.lives;
  }
}

TEST_F(LivesIndicatorTest, CountdownRunsFromALostLifeAndHidesWhenFullAgain) {
  MMTimeToPlay& indicator = MakeIndicator();
  frames_.Step();
  EXPECT_FALSE(indicator._txtTimeOut->gameObject().activeSelf());

  // Going from five lives to four starts the countdown, which begins at the full 900 seconds,
  // shown as 15:00.
  SetLives(4);
  frames_.Step();
  EXPECT_TRUE(indicator._txtTimeOut->gameObject().activeSelf());
  EXPECT_EQ(indicator._txtTimeOut->text(), "15:00");

  clock_->AdvanceSeconds(900);  // exactly one period: the life is not due yet
  frames_.Step();
  EXPECT_EQ(data().Live(), 4);
  EXPECT_EQ(indicator._txtTimeOut->text(), "00:00");

  // 901 seconds in all, one past the period, make the life due. Two frames give the label an
  // update after the life is added, whichever component runs first.
  clock_->AdvanceSeconds(1);
  frames_.Step(2);
  EXPECT_EQ(data().Live(), 5);
  EXPECT_EQ(indicator._timeToPlay->text(), "5/5");
  EXPECT_FALSE(indicator._txtTimeOut->gameObject().activeSelf());
}

TEST_F(LivesIndicatorTest, LivesEarnedWhileTheGameWasClosedArriveOnTheFirstFrame) {
  // A previous run left 2 lives with a refill started 2,000 seconds before now.
  engine_.settings().SetInt("LIVE", 2);
  // The start of the refill is stored as text holding a tick count, so the 2000 seconds are turned
  // into ticks before they are subtracted.
  engine_.settings().SetString("LIVE_RECUIT", std::to_string(clock_->NowTicks() - 2000 * kSecond));
  engine_.settings().Save();
  MMTimeToPlay& indicator = MakeIndicator();
  frames_.Step();
  // 2000 seconds hold two whole periods of 900, so 2 + 2 = 4 lives. The 200 left over leave 900 -
  // 200 = 700 seconds to the next one.
  EXPECT_EQ(data().Live(), 4);
  EXPECT_EQ(indicator._txtTimeOut->text(), "11:40");  // 200 s counted towards the next life
}

TEST_F(LivesIndicatorTest, StartWithoutLivesOpensTheShopWithTheRefillPanelInFront) {
  SetLives(0);
  MMTimeToPlay& indicator = MakeIndicator();
  // No frame is stepped after activation, so both panels must open during it.
  EXPECT_TRUE(indicator._panelShop->activeSelf());
  EXPECT_TRUE(indicator._hetLuotChoi->activeSelf());
}

TEST_F(LivesIndicatorTest, HintHandPointsAtTheShopHeartOnlyWhenGoldBuysOne) {
  struct Case {
    const char* what;
    int lives, gold;
    bool shopShown, refillShown;
    bool hand, handAtShop;
  };
  // With no lives and the refill panel closed, one of the two hands shows: the one at the shop if
  // the shop is open and the gold is enough, otherwise the plain one. 1500 is enough and 900 is
  // not. An open refill panel or a remaining life hides both.
  const Case cases[] = {
      {"gold for a heart, shop open", 0, 1500, true, false, false, true},
      {"too little gold", 0, 900, true, false, true, false},
      {"shop closed", 0, 1500, false, false, true, false},
      {"refill panel open", 0, 1500, true, true, false, false},
      {"a life left", 1, 1500, true, false, false, false},
  };
  SetLives(0);
  MMTimeToPlay& indicator = MakeIndicator();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetLives(c.lives);
    data().Gold(c.gold);
    indicator._panelShop->SetActive(c.shopShown);
    indicator._hetLuotChoi->SetActive(c.refillShown);
    // Panels, lives and gold are set directly, and a single frame must be enough for the hands to
    // follow, also when the previous case showed the other hand.
    frames_.Step();
    EXPECT_EQ(indicator._imaHand->activeSelf(), c.hand);
    EXPECT_EQ(indicator._imaHandAtShop->activeSelf(), c.handAtShop);
  }
}

TEST_F(LivesIndicatorTest, PlusButtonOpensTheRefillPanel) {
  MMTimeToPlay& indicator = MakeIndicator();
  indicator._BtnPanelAdsHeart();
  EXPECT_TRUE(indicator._hetLuotChoi->activeSelf());
}

TEST_F(EconomyFixture, RefillClockIsOneCopyThatOutlivesTheScene) {
  MMTimeManager& first = engine_.CreateObject("Clock").AddComponent<MMTimeManager>();
  engine_.CreateObject("Clock2").AddComponent<MMTimeManager>();
  frames_.Step();
  EXPECT_EQ(MMTimeManager::Instance(), &first);
  // The second copy has to be gone after one frame, leaving the first as the instance. Two running
  // clocks could otherwise both act on the same lives.
  EXPECT_EQ(engine_.FindObjectsOfType<MMTimeManager>().size(), 1u);

  SetLives(3);
  // Two periods take 1800 seconds; the extra second makes the second life due as well, so 3 + 2 =
  // 5.
  clock_->AdvanceSeconds(1801);
  frames_.Step();
  EXPECT_EQ(data().Live(), 5);
}

/// The refill panel: root, body with an animator, buttons and labels.
class RefillPanelTest : public EconomyFixture {
 protected:
  // The panel component sits on the root and is also given that root as the object to hide, while
  // the animator sits on the body below it. The root stays inactive here, which lets a test set
  // the lives before the panel first looks at them.
  void SetUp() override {
    root_ = &Inactive("Refill");
    panel_ = &root_->AddComponent<MMPanelPlusHeartADS>();
    panel_->_panelAdsPlusHeart = root_;
    panel_->_Panel = &engine_.CreateObject("Body", &root_->transform());
    anim_ = &panel_->_Panel->AddComponent<engine::Animator>();
    panel_->_BackGroundBlack = &engine_.CreateObject("Black", &root_->transform());
    panel_->_imaHeart = &engine_.CreateObject("Heart", &root_->transform());
    for (engine::GameObject** button :
         {&panel_->_btnBack, &panel_->_btnClaim, &panel_->_btnWacth, &panel_->_btnClose}) {
      *button = &engine_.CreateObject("Button", &root_->transform());
      (*button)->AddComponent<engine::ui::Button>();
    }
    panel_->_titlePanel = &Label("Title", root_);
    panel_->_titleTalk = &Label("Talk", root_);
    panel_->_timeToPlay = &Label("Lives", root_);
    panel_->_txtPlusHeart = &Label("Plus", root_);
  }

  // The panel picks its offer or full-lives look on each activation, so lives must be set before
  // this call, and a panel that is already open has to be hidden first.
  void Open() {
    root_->SetActive(true);
    frames_.Step();
  }
  // Invokes the event directly, so it works on a hidden button too. The test of closing relies on
  // that: it presses Claim at full lives, where Back is the button on show.
  void Click(engine::GameObject* button) {
    button->GetComponent<engine::ui::Button>()->onClick().Invoke();
  }
  /// Which of Back, Claim and Watch are shown, as "BCW" letters.
  std::string Buttons() const {
    // Letters are added in a fixed order, so a plain string comparison is enough. The close button
    // is left out because it shows in each state and has its own test.
    std::string out;
    if (panel_->_btnBack->activeSelf()) out += 'B';
    if (panel_->_btnClaim->activeSelf()) out += 'C';
    if (panel_->_btnWacth->activeSelf()) out += 'W';
    return out;
  }

  engine::GameObject* root_ = nullptr;
  MMPanelPlusHeartADS* panel_ = nullptr;
  engine::Animator* anim_ = nullptr;
};

TEST_F(RefillPanelTest, OpensOnTheOfferOrOnFullLives) {
  SetLives(3);
  Open();
  EXPECT_EQ(panel_->_titlePanel->text(), "REFILL LIVES");
  EXPECT_EQ(panel_->_titleTalk->text(), "You can get lives by watch a video.");
  EXPECT_EQ(panel_->_txtPlusHeart->text(), "+1");
  EXPECT_EQ(Buttons(), "W");
  EXPECT_TRUE(panel_->_imaHeart->activeSelf());

  root_->SetActive(false);
  SetLives(5);
  Open();
  EXPECT_EQ(panel_->_titleTalk->text(), " Lives are full!");
  EXPECT_EQ(panel_->_txtPlusHeart->text(), "");
  EXPECT_EQ(Buttons(), "B");
  EXPECT_FALSE(panel_->_imaHeart->activeSelf());
}

TEST_F(RefillPanelTest, WatchWithoutAnAdOffersOnlyBackAndGrantsNothing) {
  SetLives(2);
  Open();
  Click(panel_->_btnWacth);
  EXPECT_EQ(panel_->_titleTalk->text(), "Ads not ready!");
  EXPECT_EQ(Buttons(), "B");
  EXPECT_FALSE(panel_->_imaHeart->activeSelf());
  EXPECT_EQ(data().Live(), 2);
}

TEST_F(RefillPanelTest, VideoResultsReachOnlyAnOpenPanel) {
  struct Case {
    const char* what;
    int lives;
    bool watched;
    int livesAfter;
    const char* plus;
    const char* talk;
    const char* buttons;
  };
  const Case cases[] = {
      {"watched", 2, true, 3, "+1", "Thanks for your watching. You received a gift.", "C"},
      {"watched at full lives", 5, true, 5, "+1", "Thanks for your watching. You received a gift.",
       "C"},
      {"not watched to the end", 2, false, 2, "+0", "Watch video Ads not complete.", "B"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Hiding the root makes the next opening start over, so the result arrives on a fresh panel
    // and not on the thanks or failure text of the case before.
    root_->SetActive(false);
    data().Live(c.lives);
    Open();
    // Delivers the video's result by hand, in place of an ad. At two lives a watched video gives 2
    // + 1 = 3; at five the count stays at five, though the label still reads +1.
    MMAdsManager::_CompleteRewardMethod(c.watched);
    EXPECT_EQ(data().Live(), c.livesAfter);
    EXPECT_EQ(panel_->_txtPlusHeart->text(), c.plus);
    EXPECT_EQ(panel_->_titleTalk->text(), c.talk);
    EXPECT_EQ(Buttons(), c.buttons);
  }
  EXPECT_EQ(panel_->_timeToPlay->text(), "5/5");

  root_->SetActive(false);
  data().Live(2);
  // With the panel closed the result must go nowhere: a listener left behind would raise the lives
  // to 3.
  MMAdsManager::_CompleteRewardMethod(true);
  EXPECT_EQ(data().Live(), 2);
}

TEST_F(RefillPanelTest, BackAndClaimCloseThroughTheAnimationAndReopenClean) {
  for (const bool claim : {false, true}) {
    SCOPED_TRACE(claim ? "claim" : "back");
    SetLives(5);
    Open();
    Click(claim ? panel_->_btnClaim : panel_->_btnBack);
    EXPECT_TRUE(anim_->GetBool("OffAds"));
    // The press just starts the animation. The root must stay active for now, or the closing could
    // not be seen.
    EXPECT_TRUE(root_->activeSelf());
    frames_.Step(30);
    EXPECT_FALSE(root_->activeSelf());
    Open();
    // A flag left set would make the reopened panel play its closing again.
    EXPECT_FALSE(anim_->GetBool("OffAds"));
    root_->SetActive(false);
  }
}

TEST_F(RefillPanelTest, CloseButtonShowsInEveryStateAndLeavesThroughTheAnimation) {
  // What happens between opening the panel and pressing its close button; with the number of lives
  // it brings up each look the panel can have here.
  enum class Then { Nothing, WatchWithoutAd, VideoWatched, VideoCutShort };
  struct Case {
    const char* what;
    int lives;
    Then then;
  };
  const Case cases[] = {
      {"offer", 2, Then::Nothing},
      {"full lives", 5, Then::Nothing},
      {"no ad", 2, Then::WatchWithoutAd},
      {"video watched", 2, Then::VideoWatched},
      {"video cut short", 2, Then::VideoCutShort},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetLives(c.lives);
    // No hiding is needed before this: each case ends with the root inactive, so this is a real
    // activation that picks the look anew.
    Open();
    if (c.then == Then::WatchWithoutAd) Click(panel_->_btnWacth);
    if (c.then == Then::VideoWatched) MMAdsManager::_CompleteRewardMethod(true);
    if (c.then == Then::VideoCutShort) MMAdsManager::_CompleteRewardMethod(false);
    EXPECT_TRUE(panel_->_btnClose->activeSelf());
    Click(panel_->_btnClose);
    EXPECT_TRUE(anim_->GetBool("OffAds"));
    frames_.Step(30);
    EXPECT_FALSE(root_->activeSelf());
  }
}

}  // namespace
}  // namespace ZOLT::MARBLE
