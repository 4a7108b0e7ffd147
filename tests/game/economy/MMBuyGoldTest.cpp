/*
 * Drives the gold-pack popup through the click events of its buttons and reads back what the
 * labels, buttons and animator show. The fixture wires a whole shop, then a test presses a pack
 * button, which puts the pack's number in `_flagBuyGold` and opens the popup; buying and closing
 * go on from that state. Closing sets an animator flag first and hides the popup some frames
 * later, so those tests have to step frames. The last test puts the shop's help popup through the
 * same opening and closing.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/animation/Animator.h"
#include "engine/ui/Button.h"
#include "game/economy/MMBuyGold.h"
#include "game/economy/MMGameIAPSingleton.h"
#include "game/economy/MMShopHelp.h"
#include "tests/game/economy/EconomyFixture.h"

namespace ZOLT::MARBLE {
namespace {

using test::EconomyFixture;

/// The gold-pack popup on a shop panel, with the pack buttons.
class BuyGoldTest : public EconomyFixture {
 protected:
  // Wires the parts while the shop is still inactive, then activates it and steps one frame. The
  // tests merely invoke click events, so the component must have attached its own listeners by the
  // end of this method.
  void SetUp() override {
    shop_ = &Inactive("Shop");
    buy_ = &shop_->AddComponent<MMBuyGold>();
    buy_->_popUpBuyGold = &Inactive("Popup", shop_);
    engine::GameObject* popup = buy_->_popUpBuyGold;
    buy_->_anim = &popup->AddComponent<engine::Animator>();
    // Looping over the addresses of the fields lets one body create and assign each part.
    for (engine::GameObject** part : {&buy_->_btnOk, &buy_->_btnBuyGold, &buy_->_imaDestroy,
                                      &buy_->_imaBoom, &buy_->_effectFireWord}) {
      *part = &engine_.CreateObject("Part", &popup->transform());
    }
    buy_->_btnBuyGold->AddComponent<engine::ui::Button>();
    buy_->_btnOk->AddComponent<engine::ui::Button>();
    buy_->_numberGold = &Label("Gold", popup);
    buy_->_numberDestroy = &Label("Destroy", popup);
    buy_->_numberBoom = &Label("Boom", popup);
    buy_->_talkSomething = &Label("Talk", popup);
    buy_->_txtTitle = &Label("Title", popup);
    for (engine::ui::Button** button :
         {&buy_->_btnSpecialOffer, &buy_->_btnPileOfGold, &buy_->_btnBagOfGold,
          &buy_->_btnSackOfGold, &buy_->_btnBoxOfGold, &buy_->_btnTreasureOfGold}) {
      *button =
          &engine_.CreateObject("Pack", &shop_->transform()).AddComponent<engine::ui::Button>();
    }
    shop_->SetActive(true);
    frames_.Step();
  }

  // Flags count from 1: flag 3 reads index 2, the bag of gold. A flag of 0 or above 6 would read
  // outside the array.
  engine::ui::Button* PackButton(int flag) const {
    engine::ui::Button* buttons[] = {buy_->_btnSpecialOffer, buy_->_btnPileOfGold,
                                     buy_->_btnBagOfGold,    buy_->_btnSackOfGold,
                                     buy_->_btnBoxOfGold,    buy_->_btnTreasureOfGold};
    return buttons[flag - 1];
  }

  engine::GameObject* shop_ = nullptr;
  MMBuyGold* buy_ = nullptr;
};

TEST_F(BuyGoldTest, EachPackButtonFillsThePopupWithItsContentsAndPrice) {
  struct Case {
    int flag;
    const char *title, *gold, *destroy, *boom, *talk;
  };
  const Case cases[] = {
      {1, "SPECIAL OFFER", "+5000", "x3", "x3", "Do you want to buy it with 1$?"},
      {2, "PILE OF GOLD", "+3000", "x0", "x0", "Do you want to buy it with 2$?"},
      {3, "BAG OF GOLD", "+12000", "x3", "x0", "Do you want to buy it with 9$?"},
      {4, "SACK OF GOLD", "+35000", "x0", "x6", "Do you want to buy it with 29$?"},
      {5, "BOX OF GOLD", "+80000", "x6", "x6", "Do you want to buy it with 59$?"},
      {6, "CRATE OF GOLD", "+140000", "x15", "x25", "Do you want to buy it with 99$?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    // Hidden by hand between cases, so that the popup being active below is the work of this press
    // and not left over from the previous pack.
    buy_->_popUpBuyGold->SetActive(false);
    PackButton(c.flag)->onClick().Invoke();
    EXPECT_TRUE(buy_->_popUpBuyGold->activeSelf());
    EXPECT_EQ(buy_->_flagBuyGold, c.flag);
    EXPECT_EQ(buy_->_txtTitle->text(), c.title);
    EXPECT_EQ(buy_->_numberGold->text(), c.gold);
    EXPECT_EQ(buy_->_numberDestroy->text(), c.destroy);
    EXPECT_EQ(buy_->_numberBoom->text(), c.boom);
    EXPECT_EQ(buy_->_talkSomething->text(), c.talk);
    EXPECT_TRUE(buy_->_btnBuyGold->activeSelf());
    EXPECT_FALSE(buy_->_btnOk->activeSelf());
    EXPECT_FALSE(buy_->_anim->GetBool("AdsOff"));
  }
}

TEST_F(BuyGoldTest, BuyAnswersNotAvailableAndGrantsNothing) {
  data().Gold(0);
  // Pack 3 would bring 12000 gold and three destroys, so gold still at 0 and the destroy count
  // still at 5 show that neither part was paid out.
  PackButton(3)->onClick().Invoke();
  buy_->_btnBuyGold->GetComponent<engine::ui::Button>()->onClick().Invoke();
  EXPECT_EQ(buy_->_talkSomething->text(), MMGameIAPSingleton::kBuyFailText);
  EXPECT_TRUE(buy_->_btnBuyGold->activeSelf());  // the player may try again
  EXPECT_FALSE(buy_->_btnOk->activeSelf());
  EXPECT_EQ(MMGameIAPSingleton::Instance()._flagBuyGold(), 0);
  EXPECT_EQ(data().Gold(), 0);
  EXPECT_EQ(data().TimesDestroy(), 5);
}

TEST_F(BuyGoldTest, OwnedSpecialOfferOpensNothing) {
  data().IsOneSpecialOffer(true);
  PackButton(1)->onClick().Invoke();
  EXPECT_FALSE(buy_->_popUpBuyGold->activeSelf());
  EXPECT_EQ(buy_->_flagBuyGold, 0);
  buy_->_flagBuyGold = 1;  // even if the popup still held the offer
  buy_->_Buy();
  // The test above gets the failure text from an attempted purchase; its absence here shows that
  // `_Buy` turned back before trying one.
  EXPECT_NE(buy_->_talkSomething->text(), MMGameIAPSingleton::kBuyFailText);
}

TEST_F(BuyGoldTest, CloseHidesThePopupAfterItsAnimationAndReopeningKeepsItOpen) {
  PackButton(2)->onClick().Invoke();
  buy_->_effectFireWord->SetActive(true);
  buy_->_BtnOffPanel();
  EXPECT_TRUE(buy_->_anim->GetBool("AdsOff"));
  EXPECT_FALSE(buy_->_effectFireWord->activeSelf());
  // Two frames leave the close unfinished when the next pack is pressed. If that close stayed
  // pending, the thirty frames that follow would hide the reopened popup.
  frames_.Step(2);
  PackButton(4)->onClick().Invoke();  // opened again before the close hid it
  frames_.Step(30);
  EXPECT_TRUE(buy_->_popUpBuyGold->activeSelf());
  buy_->_BtnOffPanel();
  // The same thirty frames do hide the popup when nothing reopens it, which proves the wait above
  // long enough to catch a leftover close.
  frames_.Step(30);
  EXPECT_FALSE(buy_->_popUpBuyGold->activeSelf());
}

TEST_F(EconomyFixture, ShopHelpOpensAndClosesThroughItsAnimator) {
  engine::GameObject& shop = engine_.CreateObject("Shop");
  MMShopHelp& help = shop.AddComponent<MMShopHelp>();
  help._popUpHelp = &Inactive("Help", &shop);
  help._anim = &help._popUpHelp->AddComponent<engine::Animator>();
  // No frame is stepped between this call and the checks, so the popup has to be active at once;
  // hiding it, in contrast, waits for the closing.
  help._OnPopup();
  EXPECT_TRUE(help._popUpHelp->activeSelf());
  EXPECT_FALSE(help._anim->GetBool("AdsOff"));
  help._BtnOffPanel();
  EXPECT_TRUE(help._anim->GetBool("AdsOff"));
  frames_.Step(30);
  EXPECT_FALSE(help._popUpHelp->activeSelf());
}

}  // namespace
}  // namespace ZOLT::MARBLE
