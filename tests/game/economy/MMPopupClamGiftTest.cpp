/*
 * Checks which prize a draw gives, then drives the popup through its picked box, its video offer
 * and its closing. The prize test calls the static PrizeOf alone. The other tests share a fixture
 * that builds the popup's objects by hand and puts a scripted ad network behind the ads manager.
 * They open the popup, call its button handlers directly, step frames at 60 to the second, and
 * read the outcome from labels, animator flags and the list of granted rewards. A video started by
 * _BtnADS stays pending until the test calls FinishVideo.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "game/economy/MMPopupClamGift.h"
#include "tests/game/economy/EconomyFixture.h"
#include "tests/game/economy/ScriptedAdNetwork.h"

namespace ZOLT::MARBLE {
namespace {

using Kind = MMRewards::Kind;
using test::EconomyFixture;
using test::ScriptedAdNetwork;

TEST(MMPopupClamGiftPrizeTest, PrizeByDrawLevelAndLives) {
  struct Case {
    int d;
    int index;
    bool adventure;
    // Chooses between a life and gold: d 34 and d 46 give a life at 4 and 0 lives, while d 40 at 5
    // lives gives gold.
    int lives;
    Kind kind;
    int amount;
  };
  // Several rows sit in pairs around a change: d 30 gives 100 gold and d 31 gives 200; d 48 gives
  // gold at index 8 and a Destroy at 9. The gold in these rows is a base, plus a fifth of it per
  // full 50 of index, plus another fifth in adventure: d 1 at index 800 is 100 + 16 * 20 = 420,
  // and d 32 at index 60 in adventure is 200 + 40 + 40 = 280.
  const Case cases[] = {
      {1, 0, false, 5, Kind::Gold, 100},   {30, 0, false, 5, Kind::Gold, 100},
      {31, 0, false, 5, Kind::Gold, 200},  {33, 49, false, 5, Kind::Gold, 400},
      {33, 50, false, 5, Kind::Gold, 480}, {32, 60, true, 5, Kind::Gold, 280},
      {1, 800, false, 5, Kind::Gold, 420}, {1, 0, true, 5, Kind::Gold, 120},
      {34, 0, false, 4, Kind::Life, 1},    {46, 0, false, 0, Kind::Life, 1},
      {40, 0, false, 5, Kind::Gold, 100},  {40, 50, true, 5, Kind::Gold, 140},
      {48, 8, false, 5, Kind::Gold, 100},  {48, 9, false, 5, Kind::Destroy, 1},
      {47, 200, true, 5, Kind::Gold, 200}, {50, 18, false, 5, Kind::Gold, 100},
      {50, 19, false, 5, Kind::Boom, 1},   {50, 99, true, 5, Kind::Gold, 140},
  };
  for (const Case& c : cases) {
    const MMPopupClamGift::Prize prize =
        MMPopupClamGift::PrizeOf(c.d, c.index, c.adventure, c.lives);
    EXPECT_EQ(prize.kind, c.kind) << "d " << c.d << " index " << c.index;
    EXPECT_EQ(prize.amount, c.amount) << "d " << c.d << " index " << c.index;
  }
}

/// The popup with its boxes, badges, offer panel and labels, and a scripted ad network.
class MMPopupClamGiftTest : public EconomyFixture {
 protected:
  // The root stays inactive while the fields are wired, so the popup is complete before Open
  // activates it.
  MMPopupClamGiftTest() {
    network_ = std::make_shared<ScriptedAdNetwork>();
    MMAdsManager::SetNetwork(network_);
    engine::GameObject& root = Inactive("PopupClamGift");
    popup_ = &root.AddComponent<MMPopupClamGift>();
    popup_->_popupClamGift = &root;
    popup_->_lblBtn = &Inactive("Buttons");
    popup_->_panelADS = &Inactive("PanelAds", &root);
    popup_->_btnADS = &engine_.CreateObject("BtnWatch", &popup_->_panelADS->transform());
    popup_->_animads = &popup_->_panelADS->AddComponent<engine::Animator>();
    popup_->_btnBackPopUpClam = &engine_.CreateObject("BtnClose", &root.transform());
    popup_->_animPopUpClamGift = &root.AddComponent<engine::Animator>();
    popup_->_textGift = &Label("Amount", &root);
    popup_->_heart = &Label("Heart", &root);
    popup_->_destroy = &Label("Destroy", &root);
    popup_->_boom = &Label("Boom", &root);
    popup_->_gold = &Label("Gold", &root);
    popup_->_txtTimeOff = &Label("Time", &root);
    popup_->_ima =
        &engine_.CreateObject("Prize", &root.transform()).AddComponent<engine::ui::Image>();
    // The sprites carry no image because the tests compare them by identity, not by content.
    popup_->_imaGold = engine::Sprite::FromImage(nullptr);
    popup_->_imaheart = engine::Sprite::FromImage(nullptr);
    popup_->_imadestroy = engine::Sprite::FromImage(nullptr);
    popup_->_imaBoom = engine::Sprite::FromImage(nullptr);
    popup_->_imaOpen = engine::Sprite::FromImage(nullptr);
    popup_->_imaAds = engine::Sprite::FromImage(nullptr);
    // Addresses of the popup's own fields, so the loop can fill the numbered members; slot k
    // belongs to box k + 1.
    engine::Animator** boxes[] = {&popup_->_gift1, &popup_->_gift2, &popup_->_gift3};
    engine::ui::Image** badges[] = {&popup_->_use1, &popup_->_use2, &popup_->_use3};
    for (int k = 0; k < 3; ++k) {
      engine::GameObject& box =
          engine_.CreateObject("Box" + std::to_string(k + 1), &root.transform());
      *boxes[k] = &box.AddComponent<engine::Animator>();
      *badges[k] =
          &engine_.CreateObject("Badge", &box.transform()).AddComponent<engine::ui::Image>();
    }
  }

  /// Shows the popup on level `level` with box `box` picked, as the result screen does.
  void Open(int level, int box, bool adventure = false) {
    // Set before activation, so the popup finds the right mode from its first call on.
    data().IsPlayAdventure(adventure);
    popup_->gameObject().SetActive(true);
    popup_->_MoveData(level, box);
  }

  // Boxes count from 1, as in _MoveData; a k other than 1 or 2 yields the third box.
  engine::Animator& Box(int k) const {
    return *(k == 1 ? popup_->_gift1 : k == 2 ? popup_->_gift2 : popup_->_gift3);
  }
  engine::ui::Image& Badge(int k) const {
    return *(k == 1 ? popup_->_use1 : k == 2 ? popup_->_use2 : popup_->_use3);
  }
  bool Greyed(int k) const {
    return Box(k).GetBool("Ide") && Badge(k).color() == MMPopupClamGift::kGreyBadge;
  }
  // Counts only entries whose source is Gift, each comparison adding 0 or 1, so rewards from
  // elsewhere don't disturb the count.
  int GiftsGranted() const {
    int n = 0;
    for (const MMRewards::Entry& e : MMRewards::Granted()) n += e.source == MMRewards::Source::Gift;
    return n;
  }
  bool Shown() const { return popup_->gameObject().activeSelf(); }
  // An empty string stands for a hidden countdown, which lets one comparison check both visibility
  // and number.
  std::string Countdown() const {
    return popup_->_txtTimeOff->gameObject().activeSelf() ? popup_->_txtTimeOff->text() : "";
  }

  std::shared_ptr<ScriptedAdNetwork> network_;
  MMPopupClamGift* popup_ = nullptr;
};

TEST_F(MMPopupClamGiftTest, PickedBoxOpensOnAStoredPrizeThenTheCountdownClosesThePopup) {
  // Starting from zero makes the balance after a gold prize equal to its amount. The test doesn't
  // choose the prize, so it takes its expectations from the last granted entry.
  data().Gold(0);
  Open(0, 2);
  EXPECT_TRUE(Box(2).GetBool("Open"));
  EXPECT_FALSE(Badge(2).gameObject().activeSelf());
  ASSERT_EQ(GiftsGranted(), 1);
  const MMRewards::Entry prize = MMRewards::Granted().back();
  EXPECT_EQ(popup_->_textGift->text(), "+ " + std::to_string(prize.amount));
  if (prize.kind == Kind::Gold) {
    EXPECT_EQ(popup_->_gold->text(), std::to_string(data().Gold()));
    EXPECT_EQ(data().Gold(), prize.amount);
  }
  EXPECT_EQ(Countdown(), "5");

  // 241 frames are one past 4 s, which keeps the check off the exact moment the number changes.
  frames_.Step(60 * 4 + 1);
  EXPECT_EQ(Countdown(), "1");
  EXPECT_TRUE(Shown());
  frames_.Step(60);  // 5 s: "Off" plays, the popup hides 0.3 s later
  EXPECT_TRUE(popup_->_animPopUpClamGift->GetBool("Off"));
  EXPECT_TRUE(Shown());
  EXPECT_FALSE(popup_->_lblBtn->activeSelf());
  // 20 frames are 0.33 s, just over the 0.3 s hiding delay.
  frames_.Step(20);
  EXPECT_FALSE(Shown());
  EXPECT_TRUE(popup_->_lblBtn->activeSelf());
  EXPECT_EQ(GiftsGranted(), 1);
}

TEST_F(MMPopupClamGiftTest, GiftTextAndCounterFollowThePrizeKind) {
  // Open grants a prize of its own. Even if that is a life, 3 becomes 4, still below 5, so the
  // draw of 40 below yields a life and not gold.
  SetLives(3);
  Open(0, 1);
  popup_->_Grift(40);  // a life
  EXPECT_EQ(popup_->_textGift->text(), "+ 1");
  EXPECT_EQ(popup_->_textGift->color(), (engine::Color{0.196f, 0.196f, 0.196f, 1.0f}));
  EXPECT_EQ(popup_->_ima->sprite(), popup_->_imaheart);
  EXPECT_EQ(popup_->_heart->text(), std::to_string(data().Live()) + "/5");

  popup_->_Grift(31);  // 200 gold
  EXPECT_EQ(popup_->_textGift->text(), "+ 200");
  EXPECT_EQ(popup_->_textGift->color(), (engine::Color{1.0f, 0.8034f, 0.0431f, 1.0f}));
  EXPECT_EQ(popup_->_ima->sprite(), popup_->_imaGold);
  EXPECT_EQ(MMRewards::Granted().back().amount, 200);
}

TEST_F(MMPopupClamGiftTest, AnotherBoxOffersTheVideoAndAWatchedOneOpensASecondBox) {
  Open(0, 1);
  popup_->_PanelGiftForPlayerBtn1();  // the opened box: nothing
  EXPECT_FALSE(popup_->_panelADS->activeSelf());
  EXPECT_EQ(Countdown(), "5");

  frames_.Step(60);
  popup_->_PanelGiftForPlayerBtn3();
  EXPECT_TRUE(popup_->_panelADS->activeSelf());
  EXPECT_FALSE(popup_->_btnBackPopUpClam->activeSelf());
  EXPECT_EQ(Countdown(), "");
  // Six seconds exceed a full countdown, so one still running would have closed the popup.
  frames_.Step(60 * 6);  // the countdown is stopped while the offer is up
  EXPECT_TRUE(Shown());

  popup_->_BtnADS();
  EXPECT_EQ(network_->videosShown, 1);
  EXPECT_EQ(network_->lastPlacement, "gift");
  EXPECT_FALSE(popup_->_panelADS->activeSelf());
  EXPECT_TRUE(popup_->_btnBackPopUpClam->activeSelf());
  network_->FinishVideo(true);
  for (int k : {2, 3}) {
    EXPECT_EQ(Badge(k).sprite(), popup_->_imaOpen) << k;
    EXPECT_FALSE(Box(k).GetBool("Ads")) << k;
  }
  EXPECT_TRUE(popup_->_getRewardGift);

  popup_->_PanelGiftForPlayerBtn2();
  EXPECT_TRUE(Box(2).GetBool("Receive"));
  EXPECT_FALSE(popup_->_ima->gameObject().activeSelf());
  frames_.Step(60);  // under 1.1 s: no second prize yet
  EXPECT_EQ(GiftsGranted(), 1);
  // 70 frames in all, or 1.17 s, take the second box past its 1.1 s delay.
  frames_.Step(10);
  EXPECT_EQ(GiftsGranted(), 2);
  EXPECT_TRUE(popup_->_ima->gameObject().activeSelf());
  EXPECT_EQ(Countdown(), "5");
  EXPECT_FALSE(Badge(2).gameObject().activeSelf());
  EXPECT_TRUE(Greyed(3));
  popup_->_PanelGiftForPlayerBtn3();  // no third box
  EXPECT_FALSE(popup_->_panelADS->activeSelf());
  EXPECT_FALSE(Box(3).GetBool("Receive"));

  // 300 frames for the new countdown and 20 for the hiding delay.
  frames_.Step(60 * 5 + 20);
  EXPECT_FALSE(Shown());
  EXPECT_EQ(GiftsGranted(), 2);
}

TEST_F(MMPopupClamGiftTest, AnUnfinishedVideoGreysEveryBoxAndLeavesTheCloseButton) {
  Open(0, 1);
  popup_->_PanelGiftForPlayerBtn2();
  popup_->_BtnADS();
  network_->FinishVideo(false);
  // Box 1 is included: the box already opened turns grey as well.
  for (int k : {1, 2, 3}) EXPECT_TRUE(Greyed(k)) << k;
  popup_->_PanelGiftForPlayerBtn3();
  EXPECT_FALSE(popup_->_panelADS->activeSelf());
  frames_.Step(60 * 8);  // no countdown any more: the close button is the way out
  EXPECT_TRUE(Shown());
  EXPECT_TRUE(popup_->_btnBackPopUpClam->activeSelf());
  popup_->_OfPopupClamGift();
  frames_.Step(20);
  EXPECT_FALSE(Shown());
  EXPECT_EQ(GiftsGranted(), 1);
}

TEST_F(MMPopupClamGiftTest, ClosingTheOfferRestartsTheCountdownFromFive) {
  Open(0, 1);
  frames_.Step(60 * 3 + 1);
  EXPECT_EQ(Countdown(), "2");
  popup_->_PanelGiftForPlayerBtn2();
  popup_->_BtnEndPanelADS();
  EXPECT_TRUE(popup_->_animads->GetBool("BGADS"));
  EXPECT_EQ(Countdown(), "5");
  frames_.Step(20);
  EXPECT_FALSE(popup_->_panelADS->activeSelf());
  EXPECT_TRUE(popup_->_btnBackPopUpClam->activeSelf());
  // 260 frames after the restart. The first countdown had about 2 s left when the offer came up,
  // so it would have ended long before; the new one ends after 300.
  frames_.Step(60 * 4);  // past the first countdown's end
  EXPECT_TRUE(Shown());
  frames_.Step(60 + 20);
  EXPECT_FALSE(Shown());
}

TEST_F(MMPopupClamGiftTest, WithoutAVideoOnlyThePickedBoxOpens) {
  // Must precede Open, since the other boxes are already grey right after opening.
  network_->videoAvailable = false;
  Open(0, 3);
  EXPECT_TRUE(Box(3).GetBool("Open"));
  for (int k : {1, 2}) EXPECT_TRUE(Greyed(k)) << k;
  popup_->_PanelGiftForPlayerBtn1();
  EXPECT_FALSE(popup_->_panelADS->activeSelf());
  EXPECT_EQ(Countdown(), "5");
}

TEST_F(MMPopupClamGiftTest, OnlyAnEnabledPopupHearsTheVideo) {
  Open(0, 1);
  popup_->_PanelGiftForPlayerBtn2();
  popup_->_BtnADS();
  // The popup is switched off between the start and the end of the video, so even a fully watched
  // one leaves the reward flag unset.
  popup_->gameObject().SetActive(false);
  network_->FinishVideo(true);
  EXPECT_FALSE(popup_->_getRewardGift);
}

}  // namespace
}  // namespace ZOLT::MARBLE
