// The lucky spin: the wheels' prize table, the free-spin countdown, the video spin, and the
// prize that must come whatever the player does with the panel during the wait.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/MMLightSpin.h"
#include "game/economy/MMPanelWatchAds.h"
#include "game/economy/MMPopupReceiveGift.h"
#include "game/economy/MMSpinAnimationRotation.h"
#include "game/economy/MMSpinController.h"
#include "game/economy/MMSpinTable.h"
#include "game/menu/MMButtonManager.h"
#include "game/menu/MMUiBtnSpine.h"
#include "tests/game/economy/EconomyFixture.h"
#include "tests/game/economy/ScriptedAdNetwork.h"

namespace ZOLT::MARBLE {
namespace {

using test::EconomyFixture;
using K = MMRewards::Kind;

TEST(MMSpinTableTest, EveryRangeEndGivesItsStopAnimationAndPrize) {
  struct Row {
    int wheel, first, last, stop;
    const char* parameter;
    K kind;
    int amount;
  };
  // The prize table, row by row, written out apart from the game's copy.
  const Row rows[] = {
      {1, 0, 15, 15, "Spin15", K::Boom, 5},         {1, 16, 120, 105, "Spin105", K::Life, 1},
      {1, 121, 195, 75, "Spin75", K::Destroy, 1},   {1, 196, 315, 120, "Spin120", K::Gold, 100},
      {1, 316, 359, 45, "Spin45", K::Gold, 300},    {2, 0, 15, 15, "Spin15", K::Boom, 5},
      {2, 16, 90, 75, "Spin105", K::Gold, 400},     {2, 91, 180, 90, "Spin75", K::Destroy, 2},
      {2, 181, 285, 105, "Spin120", K::Gold, 100},  {2, 286, 359, 45, "Spin45", K::Life, 1},
      {3, 0, 29, 30, "Spin15", K::Destroy, 5},      {3, 30, 134, 105, "Spin105_2", K::Gold, 200},
      {3, 135, 209, 75, "Spin75_2", K::Life, 2},    {3, 210, 269, 60, "Spin120", K::Boom, 1},
      {3, 270, 359, 90, "Spin45", K::Gold, 400},    {4, 0, 29, 30, "Spin15", K::Destroy, 5},
      {4, 30, 149, 120, "Spin105_2", K::Gold, 200}, {4, 150, 194, 45, "Spin75_2", K::Boom, 1},
      {4, 195, 284, 90, "Spin120", K::Life, 1},     {4, 285, 359, 75, "Spin45", K::Gold, 400},
      {5, 0, 15, 15, "Spin15", K::Boom, 10},        {5, 16, 120, 105, "Spin105", K::Gold, 200},
      {5, 121, 195, 75, "Spin75", K::Life, 3},      {5, 196, 240, 45, "Spin120_2", K::Destroy, 2},
      {5, 241, 359, 120, "Spin45", K::Life, 1},
  };
  for (const Row& r : rows) {
    for (const int a : {r.first, r.last}) {
      SCOPED_TRACE("wheel " + std::to_string(r.wheel) + ", draw " + std::to_string(a));
      const int stop = MMSpinTable::StopValue(r.wheel, a);
      EXPECT_EQ(stop, r.stop);
      EXPECT_EQ(MMSpinTable::Parameter(r.wheel, stop), r.parameter);
      const MMSpinTable::Prize prize = MMSpinTable::PrizeOf(r.wheel, stop);
      EXPECT_EQ(prize.kind, r.kind);
      EXPECT_EQ(prize.amount, r.amount);
    }
  }
  // A wheel number out of 1..5 is read as wheel 5, as the panel does.
  EXPECT_EQ(MMSpinTable::StopValue(0, 200), 45);
  EXPECT_EQ(MMSpinTable::Parameter(0, 45), "Spin120_2");
}

TEST(MMUiBtnSpineTest, CountdownStartsFromTheStoredSpinTime) {
  constexpr std::int64_t s = engine::LocalClock::kTicksPerSecond;
  constexpr std::int64_t spin = 1'000'000 * s;
  struct Case {
    std::int64_t now;
    const char* text;
    bool setBack;
  };
  const Case cases[] = {
      {spin, "24:00:00", false},              // not a tick since the spin
      {spin + 1, "23:59:59", false},          // whole seconds, toward zero
      {spin + 3661 * s, "22:58:59", false},   //
      {spin + 86399 * s, "00:00:01", false},  //
      {spin + 86400 * s, "00:00:00", false},  // free again
      {spin + 90000 * s, "00:00:00", false},  //
      {spin - 1, "24:00:00", true},           // clock set back: a whole day from now
  };
  for (const Case& c : cases) {
    bool setBack = false;
    const std::int64_t left = MMUiBtnSpine::_SecondsLeft(c.now, spin, &setBack);
    EXPECT_EQ(MMUiBtnSpine::FormatTime(left), c.text) << c.now - spin;
    EXPECT_EQ(setBack, c.setBack) << c.now - spin;
  }
}

/// The spin panel as the menu holds it: five wheels, the prize popup, the watch-ads panel,
/// the spin button and the menu's spin button with its countdown.
class SpinPanelTest : public EconomyFixture {
 protected:
  SpinPanelTest() {
    engine::GameObject& menuButton = Inactive("BtnSpin");
    btn_ = &menuButton.AddComponent<MMUiBtnSpine>();
    btn_->_timeSpine = &Label("MenuTime", &menuButton);
    btn_->_imaHand = &engine_.CreateObject("MenuHand", &menuButton.transform());

    engine::GameObject& root = Inactive("PanelSpin");
    spin_ = &root.AddComponent<MMSpinController>();
    spin_->_panelSpin = &root;
    spin_->_uiBtnSpine = btn_;
    engine::GameObject** wheels[] = {&spin_->_spin1, &spin_->_spin2, &spin_->_spin3, &spin_->_spin4,
                                     &spin_->_spin5};
    for (int n = 0; n < 5; ++n) {
      engine::GameObject& wheel = engine_.CreateObject("Wheel", &root.transform());
      wheel.AddComponent<MMSpinAnimationRotation>();
      *wheels[n] = &wheel;
    }
    engine::GameObject& spinButton = engine_.CreateObject("BtnSpinWheel", &root.transform());
    spinButton.AddComponent<engine::ui::Image>();
    spinButton.AddComponent<engine::ui::Button>();
    spin_->_btnSpin = &spinButton;
    spin_->_txtTimeSpin = &Label("Time", &root);
    spin_->_ImaHand = &engine_.CreateObject("Hand", &root.transform());

    engine::GameObject& gift = Inactive("PopupReceiveGift", &root);
    gift_ = &gift.AddComponent<MMPopupReceiveGift>();
    gift_->_spinController = spin_;
    gift_->_txtnumberGift = &Label("Number", &gift);
    spin_->_ImaReveiveGift = &gift;

    engine::GameObject& ads = Inactive("PanelWatchAds", &root);
    ads_ = &ads.AddComponent<MMPanelWatchAds>();
    ads_->_panelWatchAds = &ads;
    ads_->_spinControler = spin_;
    ads_->_txtTalkAds = &Label("Talk", &ads);
    ads_->_btnWatchAds = &engine_.CreateObject("Watch", &ads.transform());
    ads_->_btnWatchNotComplete = &Inactive("NotComplete", &ads);
    spin_->_panelWatchAds = &ads;

    auto network = std::make_unique<test::ScriptedAdNetwork>();
    network_ = network.get();
    network_->videoAvailable = false;
    MMAdsManager::SetNetwork(std::move(network));
  }

  void Unlock() { data().SaveGameLevel(MMButtonManager::kSpinUnlockLevel, 1000, 1); }
  /// The menu opens: its spin button wakes; the panel opens as the menu's button opens it.
  void OpenMenu() {
    btn_->gameObject().SetActive(true);
    frames_.Step();
  }
  void OpenPanel() {
    spin_->gameObject().SetActive(true);
    spin_->_ReturnSpin();
    frames_.Step();
  }
  void StepSeconds(double seconds) { frames_.Step(static_cast<int>(seconds * 60 + 0.5)); }
  std::size_t Prizes() const { return MMRewards::Granted().size(); }

  MMUiBtnSpine* btn_ = nullptr;
  MMSpinController* spin_ = nullptr;
  MMPopupReceiveGift* gift_ = nullptr;
  MMPanelWatchAds* ads_ = nullptr;
  test::ScriptedAdNetwork* network_ = nullptr;
};

TEST_F(SpinPanelTest, ANewWheelIsNeverTheOneBefore) {
  Unlock();
  OpenMenu();
  OpenPanel();
  std::set<int> seen;
  for (int i = 0; i < 200; ++i) {
    const int before = spin_->_numberSpin;
    spin_->_RandomSpin();
    ASSERT_NE(spin_->_numberSpin, before);
    ASSERT_GE(spin_->_numberSpin, 1);
    ASSERT_LE(spin_->_numberSpin, 5);
    seen.insert(spin_->_numberSpin);
    int shown = 0;
    for (engine::GameObject* wheel :
         {spin_->_spin1, spin_->_spin2, spin_->_spin3, spin_->_spin4, spin_->_spin5}) {
      shown += wheel->activeSelf() ? 1 : 0;
    }
    ASSERT_EQ(shown, 1);
  }
  EXPECT_EQ(seen.size(), 5u);
}

TEST_F(SpinPanelTest, DrawsGrantTheirPrizeFourteenSecondsLater) {
  struct Case {
    int wheel, a;
    K kind;
    int amount;
    const char* text;
  };
  const Case cases[] = {{1, 15, K::Boom, 5, "+ 5"},
                        {1, 16, K::Life, 1, "+ 1"},
                        {1, 316, K::Gold, 300, "+ 300"},
                        {2, 285, K::Gold, 100, "+ 100"},
                        {2, 286, K::Life, 1, "+ 1"}};
  Unlock();
  SetLives(1);
  const int boom = data().TimesBoom(), gold = data().Gold();
  OpenMenu();
  OpenPanel();
  for (const Case& c : cases) {
    SCOPED_TRACE("wheel " + std::to_string(c.wheel) + ", draw " + std::to_string(c.a));
    const std::size_t before = Prizes();
    spin_->_RandomSpin();  // the popup's button: the popup hidden, a new wheel
    spin_->_numberSpin = c.wheel;
    spin_->_isflagSpin = true;
    spin_->_SpinAt(c.a);
    StepSeconds(MMSpinController::kPrizeDelay - 0.1);
    EXPECT_EQ(Prizes(), before);
    EXPECT_FALSE(gift_->gameObject().activeSelf());
    StepSeconds(0.1);
    ASSERT_EQ(Prizes(), before + 1);
    const MMRewards::Entry& prize = MMRewards::Granted().back();
    EXPECT_EQ(prize.source, MMRewards::Source::Spin);
    EXPECT_EQ(prize.kind, c.kind);
    EXPECT_EQ(prize.amount, c.amount);
    EXPECT_TRUE(gift_->gameObject().activeSelf());
    EXPECT_EQ(gift_->_txtnumberGift->text(), c.text);
    EXPECT_FALSE(spin_->_isflagSpin);
  }
  EXPECT_EQ(data().TimesBoom(), boom + 5);
  EXPECT_EQ(data().Live(), 3);
  EXPECT_EQ(data().Gold(), gold + 400);
}

TEST_F(SpinPanelTest, AFreeSpinStartsTheCountdownAndComesBackADayLater) {
  Unlock();
  OpenMenu();
  EXPECT_TRUE(btn_->_imaHand->activeSelf());
  EXPECT_FALSE(btn_->_timeSpine->gameObject().activeSelf());
  OpenPanel();
  spin_->_BtnSpinAndAds();
  EXPECT_EQ(data().FlagCanSpin(), 0);
  EXPECT_EQ(data().getTimeSpin(), clock_->NowTicks());
  EXPECT_EQ(btn_->_timeRun, "24:00:00");  // not a tick has passed on the standing clock
  frames_.Step();
  EXPECT_TRUE(spin_->_txtTimeSpin->gameObject().activeSelf());
  EXPECT_EQ(spin_->_txtTimeSpin->text(), "24:00:00");
  StepSeconds(1);
  EXPECT_EQ(btn_->_timeRun, "23:59:59");  // one a second of game time
  EXPECT_EQ(btn_->_timeSpine->text(), "23:59:59");
  EXPECT_TRUE(btn_->_timeSpine->gameObject().activeSelf());
  EXPECT_FALSE(btn_->_imaHand->activeSelf());

  // The clock set back before the stored spin: a whole day from now, stored.
  clock_->AdvanceSeconds(-7200);
  btn_->_RunTimeSpin();
  EXPECT_EQ(btn_->_timeRun, "24:00:00");
  EXPECT_EQ(data().getTimeSpin(), clock_->NowTicks());

  // A day later (the menu entered again) the spin is free.
  clock_->AdvanceSeconds(86400);
  btn_->_RunTimeSpin();
  EXPECT_EQ(btn_->_timeRun, "00:00:00");
  EXPECT_EQ(data().FlagCanSpin(), 1);
  frames_.Step();
  EXPECT_FALSE(spin_->_txtTimeSpin->gameObject().activeSelf());
  EXPECT_TRUE(btn_->_imaHand->activeSelf());
}

TEST_F(SpinPanelTest, ASecondCountdownReplacesTheFirst) {
  Unlock();
  data().FlagCanSpin(0);
  data().setTimeSpin(clock_->NowTicks());
  OpenMenu();  // the menu button's own countdown, from 24:00:00
  ASSERT_EQ(btn_->_timeRun, "24:00:00");
  StepSeconds(0.5);
  clock_->AdvanceSeconds(3600);
  btn_->_RunTimeSpin();  // from 23:00:00, half a second out of step with the first
  for (int frame = 0; frame < 3 * 60; ++frame) {
    frames_.Step();
    ASSERT_NE(btn_->_timeRun.substr(0, 5), "23:59") << frame;  // the first one's count
  }
  EXPECT_EQ(btn_->_timeRun, "22:59:57");
}

TEST_F(SpinPanelTest, TwoQuickTapsStartOneSpin) {
  Unlock();
  network_->videoAvailable = true;  // a tap that got through would offer a video
  OpenMenu();
  OpenPanel();
  spin_->_BtnSpinAndAds();
  spin_->_BtnSpinAndAds();
  frames_.Step();
  spin_->_BtnSpinAndAds();
  EXPECT_FALSE(ads_->gameObject().activeSelf());
  StepSeconds(MMSpinController::kPrizeDelay + 1);
  EXPECT_EQ(Prizes(), 1u);
}

TEST_F(SpinPanelTest, ClosingThePanelDuringTheWaitKeepsThePrize) {
  Unlock();
  OpenMenu();
  OpenPanel();
  spin_->_BtnSpinAndAds();
  StepSeconds(5);
  ASSERT_EQ(Prizes(), 0u);
  spin_->_BtnBack();
  EXPECT_FALSE(spin_->gameObject().activeSelf());
  ASSERT_EQ(Prizes(), 1u);  // granted as the panel closes, and flushed
  EXPECT_EQ(MMRewards::Granted()[0].source, MMRewards::Source::Spin);
  StepSeconds(MMSpinController::kPrizeDelay);
  EXPECT_EQ(Prizes(), 1u);  // not a second time

  // Opened again: a new wheel, no prize popup left over, the spin spent.
  OpenPanel();
  EXPECT_FALSE(gift_->gameObject().activeSelf());
  EXPECT_FALSE(spin_->_isflagSpin);
  spin_->_BtnSpinAndAds();
  StepSeconds(MMSpinController::kPrizeDelay + 1);
  EXPECT_EQ(Prizes(), 1u);
}

TEST_F(SpinPanelTest, AWatchedVideoEarnsOneSpinWithoutTouchingTheTimer) {
  Unlock();
  data().FlagCanSpin(0);
  const std::int64_t spunAt = clock_->NowTicks() - 3600 * kSecond;
  data().setTimeSpin(spunAt);
  OpenMenu();
  OpenPanel();

  // No video: the button does nothing but its logs.
  spin_->_BtnSpinAndAds();
  EXPECT_FALSE(ads_->gameObject().activeSelf());

  network_->videoAvailable = true;
  spin_->_BtnSpinAndAds();
  ASSERT_TRUE(ads_->gameObject().activeSelf());
  EXPECT_EQ(ads_->_txtTalkAds->text(), "Just watch one Ads video and you will get one more SPIN.");
  ads_->_BtnWatchAds();
  network_->FinishVideo(false);
  EXPECT_EQ(ads_->_txtTalkAds->text(), "Watch video Ads not complete!");
  EXPECT_TRUE(ads_->_btnWatchNotComplete->activeSelf());
  EXPECT_FALSE(spin_->_isCanSpinWithADS);

  ads_->_BtnWatchAds();
  const int wheel = spin_->_numberSpin;
  network_->FinishVideo(true);
  EXPECT_TRUE(spin_->_isCanSpinWithADS);
  EXPECT_NE(spin_->_numberSpin, wheel);
  EXPECT_FALSE(ads_->gameObject().activeSelf());

  spin_->_BtnSpinAndAds();
  EXPECT_FALSE(spin_->_isCanSpinWithADS);
  StepSeconds(MMSpinController::kPrizeDelay);
  EXPECT_EQ(Prizes(), 1u);
  EXPECT_EQ(data().FlagCanSpin(), 0);
  EXPECT_EQ(data().getTimeSpin(), spunAt);

  // A video spin not used is gone once the panel closes.
  spin_->_BtnSpinAndAds();
  ads_->_BtnWatchAds();
  network_->FinishVideo(true);
  ASSERT_TRUE(spin_->_isCanSpinWithADS);
  spin_->_BtnBack();
  OpenPanel();
  EXPECT_FALSE(spin_->_isCanSpinWithADS);
}

TEST_F(SpinPanelTest, TheFreeSpinGoesFirstAndAWaitingVideoSpinIsLost) {
  Unlock();
  OpenMenu();
  OpenPanel();
  spin_->_isCanSpinWithADS = true;  // earned before the free spin came back
  spin_->_BtnSpinAndAds();
  EXPECT_EQ(data().FlagCanSpin(), 0);
  EXPECT_EQ(data().getTimeSpin(), clock_->NowTicks());
  EXPECT_FALSE(spin_->_isCanSpinWithADS);
  StepSeconds(MMSpinController::kPrizeDelay);
  ASSERT_EQ(Prizes(), 1u);

  spin_->_BtnSpinAndAds();  // nothing left: no video either
  StepSeconds(MMSpinController::kPrizeDelay + 1);
  EXPECT_EQ(Prizes(), 1u);
}

TEST_F(SpinPanelTest, LockedBelowAStarOnLevel29) {
  // (The unlock hint's 3 seconds are the button manager's own test.)
  engine::GameObject& managerObject = Inactive("ButtonManager");
  auto& manager = managerObject.AddComponent<MMButtonManager>();
  manager._panelSpin = &spin_->gameObject();
  manager._talkUnlock = &Inactive("TalkUnlock");
  managerObject.SetActive(true);
  OpenMenu();
  StepSeconds(1);
  EXPECT_FALSE(btn_->_imaHand->activeSelf());
  EXPECT_FALSE(btn_->_timeSpine->gameObject().activeSelf());

  manager._BtnPanelSpin();
  EXPECT_FALSE(spin_->gameObject().activeSelf());
  EXPECT_TRUE(manager._talkUnlock->activeSelf());

  Unlock();
  manager._BtnPanelSpin();
  ASSERT_TRUE(spin_->gameObject().activeSelf());
  EXPECT_NE(spin_->_numberSpin, 0);  // opened with a wheel picked
}

TEST_F(SpinPanelTest, TheLampsRunRoundThenBlink) {
  engine::GameObject& lights = Inactive("Lights");
  auto& show = lights.AddComponent<MMLightSpin>();
  for (int i = 0; i < 4; ++i) {
    engine::GameObject& lamp = Inactive("Lamp", &lights);
    show._lightAll.push_back(&lamp);
    (i % 2 == 0 ? show._lightEven : show._lightOdd).push_back(&lamp);
  }
  lights.SetActive(true);
  auto lit = [&] {
    std::string on;
    for (engine::GameObject* lamp : show._lightAll) on += lamp->activeSelf() ? '1' : '0';
    return on;
  };
  // (seconds from start, lamps lit): the run round, the run back (the first lamp skipped),
  // then even, odd and all blinking.
  struct Step {
    double at;
    const char* on;
  };
  const Step steps[] = {{0.5, "0000"}, {1.1, "1000"},  {1.2, "0100"},  {1.55, "0001"},
                        {2.7, "0001"}, {2.85, "0010"}, {3.0, "0100"},  {3.2, "0000"},
                        {4.2, "1010"}, {4.4, "0000"},  {4.7, "1010"},  {6.7, "0101"},
                        {9.2, "1111"}, {11.0, "0000"}, {11.65, "1000"}};
  frames_.Step();  // Start
  double now = 0;
  for (const Step& s : steps) {
    StepSeconds(s.at - now);
    now = s.at;
    EXPECT_EQ(lit(), s.on) << s.at;
  }
}

}  // namespace
}  // namespace ZOLT::MARBLE
