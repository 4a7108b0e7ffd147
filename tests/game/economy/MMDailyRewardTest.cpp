#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/ui/Button.h"
#include "game/economy/MMDailyReward.h"
#include "game/menu/MMMenuSceneManager.h"
#include "tests/game/economy/EconomyFixture.h"

namespace ZOLT::MARBLE {
namespace {

using test::EconomyFixture;

TEST(MMDailyRewardFormatTest, FormatTimeWritesWholeHoursMinutesAndSeconds) {
  const std::vector<std::pair<double, std::string>> cases = {
      {3600.0, "01:00:00"}, {3599.999, "00:59:59"}, {1.0, "00:00:01"},     {0.999, "00:00:00"},
      {0.0, "00:00:00"},    {3661.5, "01:01:01"},   {86399.0, "23:59:59"}, {45296.0, "12:34:56"},
  };
  for (const auto& [seconds, text] : cases) {
    EXPECT_EQ(MMDailyReward::FormatTime(seconds), text) << seconds;
  }
}

/// The popup as the menu has it: asleep until shown, the menu manager opening it on entry and
/// binding the menu's button to it.
class DailyRewardTest : public EconomyFixture {
 protected:
  DailyRewardTest() {
    popup_ = &Inactive("DailyRewardPopup");
    anim_ = &popup_->AddComponent<engine::Animator>();
    daily_ = &popup_->AddComponent<MMDailyReward>();
    daily_->_popupDailyReward = popup_;
    daily_->_anim = anim_;
    daily_->_imaGiftReWard = &engine_.CreateObject("GiftOpen", &popup_->transform());
    daily_->_imaBoxGift = &engine_.CreateObject("GiftBox", &popup_->transform());
    daily_->_time = &Label("Countdown", popup_).gameObject();
    daily_->_btnBack = &ButtonObject("Back");
    daily_->_btnClaim = &ButtonObject("Claim");
  }

  engine::GameObject& ButtonObject(const std::string& name) {
    engine::GameObject& obj = engine_.CreateObject(name, &popup_->transform());
    obj.AddComponent<engine::ui::Button>();
    return obj;
  }

  /// A menu entry (with its own daily-reward button, as a scene brings its own): the popup
  /// opens when the day's gift is waiting.
  void EnterMenu() {
    menuButton_ = &engine_.CreateObject("BtnDailyReward");
    menuButton_->AddComponent<engine::ui::Button>();
    engine::GameObject& menu = Inactive("MenuSceneManager");
    auto& manager = menu.AddComponent<MMMenuSceneManager>();
    manager._popupDailyReward = popup_;
    manager._btnDailyReward = menuButton_;
    menu.SetActive(true);
    frames_.Step();
  }

  static void Press(engine::GameObject* button) {
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->activeInHierarchy()) << button->name() << " is not shown";
    button->GetComponent<engine::ui::Button>()->onClick().Invoke();
  }

  /// Leaves by the button the look offers and waits out the closing.
  void Leave() {
    Press(GiftLook() ? daily_->_btnClaim : daily_->_btnBack);
    frames_.Step(16);
    ASSERT_FALSE(popup_->activeSelf());
  }

  bool GiftLook() const {
    return daily_->_imaGiftReWard->activeSelf() && !daily_->_imaBoxGift->activeSelf() &&
           !daily_->_btnBack->activeSelf() && !daily_->_time->activeSelf();
  }
  bool BoxLook() const {
    return !daily_->_imaGiftReWard->activeSelf() && daily_->_imaBoxGift->activeSelf() &&
           daily_->_btnBack->activeSelf() && daily_->_time->activeSelf();
  }
  std::string Countdown() const { return daily_->_txtTime ? daily_->_txtTime->text() : "?"; }

  void SetClock(int day, int hour, int minute = 0, int second = 0) {
    clock_->Set(engine::TicksFromDate(2024, 5, day, hour, minute, second));
  }

  engine::GameObject* popup_ = nullptr;
  engine::GameObject* menuButton_ = nullptr;
  engine::Animator* anim_ = nullptr;
  MMDailyReward* daily_ = nullptr;
};

// 2024-05-01 is a Wednesday; 2024-05-06 a Monday.

TEST_F(DailyRewardTest, FirstLaunchOffersTheGiftWhichPaysOnceAndStoresTheWeekday) {
  ASSERT_EQ(data().DailyReward(), -1);
  const int gold = data().Gold();
  EnterMenu();
  ASSERT_TRUE(popup_->activeSelf()) << "opens by itself while the gift waits";
  EXPECT_TRUE(GiftLook()) << "no Back: the gift is always claimed before leaving";

  Press(daily_->_btnClaim);
  EXPECT_EQ(data().Gold(), gold + MMDailyReward::kGold);
  EXPECT_EQ(data().DailyReward(), 3);
  EXPECT_TRUE(anim_->GetBool("Ratting_End"));
  Press(daily_->_btnClaim);  // a second tap during the closing
  frames_.Step(14);
  EXPECT_TRUE(popup_->activeSelf()) << "the closing plays for 0.25 s";
  frames_.Step(2);
  EXPECT_FALSE(popup_->activeSelf());

  // Opened again from the menu the same day: the box, and claiming there adds nothing.
  Press(menuButton_);
  ASSERT_TRUE(popup_->activeSelf());
  EXPECT_TRUE(BoxLook());
  EXPECT_FALSE(anim_->GetBool("Ratting_End")) << "reopened, not stuck in its closing";
  daily_->_BtnOffPopupAndReward();
  EXPECT_EQ(data().Gold(), gold + MMDailyReward::kGold);
  ASSERT_EQ(MMRewards::Granted().size(), 1u);
  EXPECT_EQ(MMRewards::Granted()[0].source, MMRewards::Source::Daily);
  EXPECT_EQ(MMRewards::Granted()[0].kind, MMRewards::Kind::Gold);
  EXPECT_EQ(MMRewards::Granted()[0].amount, MMDailyReward::kGold);

  // A new menu entry the same day leaves it closed.
  frames_.Step(16);
  EnterMenu();
  EXPECT_FALSE(popup_->activeSelf());
}

TEST_F(DailyRewardTest, ClaimedAt23TheBoxCountsDownToMidnightThenTheGiftReturns) {
  SetClock(1, 23);
  EnterMenu();
  Leave();
  Press(menuButton_);
  frames_.Step();
  ASSERT_TRUE(BoxLook());
  EXPECT_EQ(Countdown(), "01:00:00");
  SetClock(1, 23, 59, 59);
  frames_.Step();
  EXPECT_EQ(Countdown(), "00:00:01");

  // Midnight while open: the countdown stops and the look waits for the next opening.
  SetClock(2, 0);
  frames_.Step();
  EXPECT_EQ(Countdown(), "00:00:01");
  EXPECT_TRUE(BoxLook());
  Leave();
  Press(menuButton_);
  EXPECT_TRUE(GiftLook());
}

TEST_F(DailyRewardTest, OnlyTheWeekdayIsKeptSoTheSameWeekdayAWeekLaterHasNoGift) {
  struct Case {
    int visitDay;
    bool gift;
  };
  // Claimed on Monday the 6th at noon.
  const Case cases[] = {{6, false}, {7, true}, {12, true}, {13, false}, {14, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE("visit on May " + std::to_string(c.visitDay));
    data().DailyReward(-1);
    SetClock(6, 12);
    EnterMenu();
    Leave();
    ASSERT_EQ(data().DailyReward(), 1);

    SetClock(c.visitDay, 9);
    EnterMenu();
    EXPECT_EQ(popup_->activeSelf(), c.gift) << "opened on menu entry";
    if (!popup_->activeSelf()) Press(menuButton_);
    EXPECT_EQ(GiftLook(), c.gift);
    EXPECT_EQ(BoxLook(), !c.gift);
    const int gold = data().Gold();
    Leave();
    EXPECT_EQ(data().Gold(), gold + (c.gift ? MMDailyReward::kGold : 0));
  }
}

}  // namespace
}  // namespace ZOLT::MARBLE
