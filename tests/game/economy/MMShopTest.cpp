/*
 * Checks the shop's texts, purchases, notice and effects, and the gold counter that opens the
 * shop. Two fixtures build their panels by hand, inactive, and activate them once the fields are
 * wired. Tests set the player's data first, then open the panel, call the button handlers directly
 * and compare labels, stored data and spawned objects. Both panels read the same stored data, so a
 * change made there shows up after a frame without any call to the panel. Timed effects are
 * checked by stepping frames at 60 to the second.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Template.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/content/IOManager.h"
#include "game/economy/MMChangeImaBuyItem.h"
#include "game/economy/MMGoldOfPlayer.h"
#include "game/economy/MMShopManager.h"
#include "tests/game/economy/EconomyFixture.h"

namespace ZOLT::MARBLE {
namespace {

using test::EconomyFixture;

TEST(MMShopTextTest, ItemCountsPadASingleDigitAndGoldGroupsThousands) {
  // Padding applies below 10 only: 7 becomes 07, while 10 and 125 stay as they are.
  const std::vector<std::pair<int, std::string>> counts = {
      {7, "You have: 07"},  {0, "You have: 00"},  {9, "You have: 09"},
      {10, "You have: 10"}, {12, "You have: 12"}, {125, "You have: 125"}};
  for (const auto& [count, text] : counts) EXPECT_EQ(MMShopManager::ItemCountText(count), text);

  // The values lie around the first separator, 999 and 1000, and reach the largest 32-bit integer.
  // A negative amount keeps its sign in front and is grouped the same way.
  const std::vector<std::pair<long long, std::string>> gold = {{0, "0"},
                                                               {999, "999"},
                                                               {1000, "1,000"},
                                                               {12000, "12,000"},
                                                               {140000, "140,000"},
                                                               {1234567, "1,234,567"},
                                                               {-1500, "-1,500"},
                                                               {2147483647, "2,147,483,647"}};
  for (const auto& [value, text] : gold) EXPECT_EQ(MMGoldOfPlayer::FormatGold(value), text);
}

/// A shop panel with its labels, notice, effect templates and a marker for the gold taken.
class ShopTest : public EconomyFixture {
 protected:
  void SetUp() override {
    shopRoot_ = &Inactive("Shop");
    shop_ = &shopRoot_->AddComponent<MMShopManager>();
    shop_->_txtHeartCost = &Label("HeartCost", shopRoot_);
    shop_->_txtBoomCost = &Label("BoomCost", shopRoot_);
    shop_->_txtDestroyCost = &Label("DestroyCost", shopRoot_);
    shop_->_txtBoomUse = &Label("BoomUse", shopRoot_);
    shop_->_txtDestroyUse = &Label("DestroyUse", shopRoot_);
    shop_->_txtheartUse = &Label("HeartUse", shopRoot_);
    shop_->_txtHeart = &Label("Heart", shopRoot_);
    shop_->_txtGold = &Label("Gold", shopRoot_);
    shop_->_panelNotEnoughtGold = &Inactive("Notice", shopRoot_);
    shop_->_txtTalkPanel = &Label("NoticeText", shop_->_panelNotEnoughtGold);
    shop_->_imaBtnSpecialOffer =
        &engine_.CreateObject("Offer", &shopRoot_->transform()).AddComponent<engine::ui::Image>();
    shop_->_tfInstanMinusGold =
        &engine_.CreateObject("MinusAt", &shopRoot_->transform()).transform();
    // The shop gets pointers to templates that the fixture itself holds, so a purchase can spawn
    // its effects without any content files.
    shop_->_effectMinusGold = &minusGold_;
    shop_->_effectPlusItem = &plusItem_;
  }

  // The extra frame lets the shop run an update after activation, so the labels are filled when a
  // test reads them.
  void Open() {
    shopRoot_->SetActive(true);
    frames_.Step();
  }
  bool NoticeShown() const { return shop_->_panelNotEnoughtGold->activeSelf(); }
  std::string Notice() const { return shop_->_txtTalkPanel->text(); }

  engine::Template minusGold_{"minus_gold", nlohmann::json::parse(R"({"objects": [
      {"name": "MinusGold", "components": [{"type": "Text", "text": ""}]}]})")};
  // The id lets the component's _ima refer to the Image on its own object.
  engine::Template plusItem_{"plus_item", nlohmann::json::parse(R"({"objects": [
      {"id": "item", "name": "PlusItem", "components": [
        {"type": "Image"}, {"type": "MMChangeImaBuyItem", "_ima": "item"}]}]})")};
  engine::GameObject* shopRoot_ = nullptr;
  MMShopManager* shop_ = nullptr;
};

TEST_F(ShopTest, PurchasesTakeGoldOrAreRefusedWithANotice) {
  struct Case {
    const char* what;
    BuyItem item;
    int lives, gold;
    int livesAfter, goldAfter, destroyAfter, boomAfter;
    const char* notice;  // "" when bought
  };
  // The rows pin the prices at their edges: Destroy and heart cost 1000, Boom 2000. Destroy is
  // refused at 999 and leaves 999 at 1999; Boom is refused at 1999 and leaves 0 at 2000. A heart
  // at 5 lives is refused although 5000 gold would pay for it, and the notice then speaks of
  // lives, not gold.
  const Case cases[] = {
      {"Destroy for a new player's gold", BuyItem::BuyDestroy, 5, 1000, 5, 0, 6, 5, ""},
      {"Boom costs more than 1000", BuyItem::BuyBoom, 5, 1000, 5, 1000, 5, 5, "Not enought gold!"},
      {"Boom at 1999", BuyItem::BuyBoom, 5, 1999, 5, 1999, 5, 5, "Not enought gold!"},
      {"Destroy at 1999", BuyItem::BuyDestroy, 5, 1999, 5, 999, 6, 5, ""},
      {"Destroy at 999", BuyItem::BuyDestroy, 5, 999, 5, 999, 5, 5, "Not enought gold!"},
      {"Boom at 2000", BuyItem::BuyBoom, 5, 2000, 5, 0, 5, 6, ""},
      {"heart at full lives", BuyItem::BuyHeart, 5, 5000, 5, 5000, 5, 5, "Lives are full!"},
      {"heart at 4 lives", BuyItem::BuyHeart, 4, 1000, 5, 0, 5, 5, ""},
      {"heart without the gold", BuyItem::BuyHeart, 4, 999, 4, 999, 5, 5, "Not enought gold!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row starts from fresh data, so gold or items from the row before can't carry over.
    ResetSingletons();
    data().Live(c.lives);
    data().Gold(c.gold);
    data().TimesDestroy(5);
    data().TimesBoom(5);
    // The starting state on disk too, so a refused purchase reads back as it began.
    ZOLT::CORE::IOManager::Instance().SaveAll();
    // The same shop object serves all rows. Closing it makes Open activate it anew, and the notice
    // is hidden by hand because too few frames pass between rows for it to hide itself.
    shopRoot_->SetActive(false);
    shop_->_panelNotEnoughtGold->SetActive(false);
    Open();
    switch (c.item) {
      case BuyItem::BuyHeart:
        shop_->_BuyHeart();
        break;
      case BuyItem::BuyDestroy:
        shop_->_BuyDestroy();
        break;
      case BuyItem::BuyBoom:
        shop_->_BuyBoom();
        break;
    }
    EXPECT_EQ(data().Live(), c.livesAfter);
    EXPECT_EQ(data().Gold(), c.goldAfter);
    EXPECT_EQ(data().TimesDestroy(), c.destroyAfter);
    EXPECT_EQ(data().TimesBoom(), c.boomAfter);
    // The notice must show exactly when the row expects a refusal, so a purchase that also raises
    // it fails here.
    EXPECT_EQ(NoticeShown(), *c.notice != '\0');
    if (*c.notice != '\0') {
      EXPECT_EQ(Notice(), c.notice);
    }
    // What the shop shows, and what a new process reads back from disk.
    EXPECT_EQ(shop_->_txtGold->text(), MMGoldOfPlayer::FormatGold(c.goldAfter));
    // No frame is stepped after the purchase, so the handler itself has to refresh these labels.
    EXPECT_EQ(shop_->_txtHeart->text(), std::to_string(c.livesAfter) + "/5");
    EXPECT_EQ(shop_->_txtDestroyUse->text(), MMShopManager::ItemCountText(c.destroyAfter));
    EXPECT_EQ(shop_->_txtBoomUse->text(), MMShopManager::ItemCountText(c.boomAfter));
    // Drops the instance in memory; without this the four checks below would only repeat the ones
    // above instead of proving that the purchase was saved.
    MMDataManager::ResetInstanceForTests();
    EXPECT_EQ(data().Gold(), c.goldAfter);
    EXPECT_EQ(data().TimesDestroy(), c.destroyAfter);
    EXPECT_EQ(data().TimesBoom(), c.boomAfter);
    EXPECT_EQ(data().Live(), c.livesAfter);
  }
}

TEST_F(ShopTest, OpeningShowsPricesLivesGoldAndCounts) {
  data().Live(3);
  data().Gold(12000);
  data().TimesBoom(12);
  data().TimesDestroy(7);
  Open();
  // Prices are written without a separator, unlike the player's gold, which reads 12,000 below.
  EXPECT_EQ(shop_->_txtHeartCost->text(), "1000");
  EXPECT_EQ(shop_->_txtBoomCost->text(), "2000");
  EXPECT_EQ(shop_->_txtDestroyCost->text(), "1000");
  EXPECT_EQ(shop_->_txtheartUse->text(), "3/5");
  EXPECT_EQ(shop_->_txtGold->text(), "12,000");
  EXPECT_EQ(shop_->_txtBoomUse->text(), "You have: 12");
  EXPECT_EQ(shop_->_txtDestroyUse->text(), "You have: 07");

  data().Live(5);  // a life back while the shop is open
  // One frame is enough for the lives label to follow the data, with no purchase and no reopening.
  frames_.Step();
  EXPECT_EQ(shop_->_txtHeart->text(), "5/5");
}

TEST_F(ShopTest, NoticeHidesItselfAfterTwoSeconds) {
  data().Gold(0);
  Open();
  shop_->_BuyBoom();
  frames_.Step(60);
  EXPECT_TRUE(NoticeShown());
  // 122 frames in all, just past the 2 s after which the notice goes.
  frames_.Step(62);
  EXPECT_FALSE(NoticeShown());
}

TEST_F(ShopTest, PurchaseShowsTheGoldTakenAndTheItemFlyingAway) {
  data().Gold(3000);
  Open();
  shop_->_BuyBoom();
  const auto labels = engine_.FindObjectsOfType<engine::ui::Text>();
  // Searching backwards from position 0 can match only at the start, so this tests for a prefix
  // and accepts a spawned copy whose name has something appended.
  const auto minus = std::find_if(labels.begin(), labels.end(), [](engine::ui::Text* t) {
    return t->gameObject().name().rfind("MinusGold", 0) == 0;
  });
  // Has to stop the test here, because the lines below dereference the iterator.
  ASSERT_NE(minus, labels.end());
  EXPECT_EQ((*minus)->text(), "-2000");
  EXPECT_TRUE((*minus)->transform().IsChildOf(shop_->_tfInstanMinusGold));
  ASSERT_EQ(engine_.FindObjectsOfType<MMChangeImaBuyItem>().size(), 1u);
  EXPECT_TRUE(engine_.FindObjectOfType<MMChangeImaBuyItem>()->transform().IsChildOf(
      &shopRoot_->transform()));

  frames_.Step(130);  // both effects are gone within 2 seconds
  EXPECT_TRUE(engine_.FindObjectsOfType<MMChangeImaBuyItem>().empty());
  for (engine::ui::Text* t : engine_.FindObjectsOfType<engine::ui::Text>()) {
    EXPECT_NE(t->gameObject().name().rfind("MinusGold", 0), 0u);
  }
}

// Uses the base fixture, since the flying item works without a shop. Each round makes its own
// object, calls one handler and compares the sprite with the picture expected for that purchase.
TEST_F(EconomyFixture, FlyingItemTakesThePictureOfWhatWasBought) {
  struct Case {
    BuyItem item;
    int picture;  // 0 heart, 1 Destroy, 2 Boom
  };
  const std::shared_ptr<engine::Sprite> pictures[] = {engine::Sprite::FromImage(nullptr),
                                                      engine::Sprite::FromImage(nullptr),
                                                      engine::Sprite::FromImage(nullptr)};
  for (const Case& c :
       {Case{BuyItem::BuyHeart, 0}, Case{BuyItem::BuyDestroy, 1}, Case{BuyItem::BuyBoom, 2}}) {
    engine::GameObject& obj = engine_.CreateObject("Item");
    auto& change = obj.AddComponent<MMChangeImaBuyItem>();
    change._ima = &obj.AddComponent<engine::ui::Image>();
    change._imaHeart = pictures[0];
    change._imaDestroy = pictures[1];
    change._imaBoom = pictures[2];
    if (c.item == BuyItem::BuyHeart) change._BuyHeart();
    if (c.item == BuyItem::BuyDestroy) change._BuyDestroy();
    if (c.item == BuyItem::BuyBoom) change._BuyBoom();
    EXPECT_EQ(change._ima->sprite(), pictures[c.picture]);
    frames_.Step(40);
    EXPECT_GT(obj.transform().localPosition().y, 0.0f);  // it rises
  }
  // The last item has then lived 140 frames, or 2.33 s, and the earlier ones longer, so all three
  // must be gone.
  frames_.Step(100);
  EXPECT_TRUE(engine_.FindObjectsOfType<MMChangeImaBuyItem>().empty());
}

TEST_F(ShopTest, OwnedSpecialOfferIsGrey) {
  data().IsOneSpecialOffer(true);
  Open();
  // Only a change from white is required, which leaves the exact shade free.
  EXPECT_NE(shop_->_imaBtnSpecialOffer->color(), engine::Color::White());
}

/// The gold counter of the menu, with the shop it opens.
class GoldCounterTest : public EconomyFixture {
 protected:
  void SetUp() override {
    engine::GameObject& root = Inactive("Gold");
    gold_ = &root.AddComponent<MMGoldOfPlayer>();
    gold_->_numberGold = &Label("Number", &root);
    gold_->_panelShop = &Inactive("Shop");
    engine::GameObject& view = engine_.CreateObject("View", &gold_->_panelShop->transform());
    view.AddComponent<engine::ui::RectTransform>();
    gold_->scrollRect = &view.AddComponent<engine::ui::ScrollRect>();
    engine::GameObject& content = engine_.CreateObject("Content", &view.transform());
    content_ = &content.AddComponent<engine::ui::RectTransform>();
    // The x offset is not zero, so a scroll that also resets x would be noticed.
    content_->SetAnchoredPosition({25.0f, 0.0f});
    gold_->scrollRect->SetContent(content_);
    // Keeps the scroll rect from pulling the content back into bounds, so the test reads the
    // position that the counter asked for.
    gold_->scrollRect->SetMovementType(engine::ui::ScrollRect::MovementType::Unrestricted);
    root_ = &root;
  }

  engine::GameObject* root_ = nullptr;
  MMGoldOfPlayer* gold_ = nullptr;
  engine::ui::RectTransform* content_ = nullptr;
};

TEST_F(GoldCounterTest, FollowsTheStoredGoldWithThousandsSeparators) {
  data().Gold(1500);
  root_->SetActive(true);
  // Activation alone writes the plain number; the separators arrive with the first frame.
  EXPECT_EQ(gold_->_numberGold->text(), "1500");  // as made
  frames_.Step();
  EXPECT_EQ(gold_->_numberGold->text(), "1,500");
  data().Gold(12000);  // a bag of gold bought elsewhere
  frames_.Step();
  EXPECT_EQ(gold_->_numberGold->text(), "12,000");
}

TEST_F(GoldCounterTest, PlusOpensTheShopAtTheGoldPacks) {
  root_->SetActive(true);
  gold_->_PlusGold();
  EXPECT_TRUE(gold_->_panelShop->activeSelf());
  // 12 frames, or 0.2 s, give the scroll time to settle. Only y moves to the gold packs.
  frames_.Step(12);
  EXPECT_FLOAT_EQ(content_->anchoredPosition().y, MMGoldOfPlayer::kShopGoldPacksY);
  EXPECT_FLOAT_EQ(content_->anchoredPosition().x, 25.0f);
}

TEST_F(GoldCounterTest, AdventureWinPaysOnceWithItsBonus) {
  root_->SetActive(true);
  data().Gold(100);
  // With 0 here both calls below pay: 100 + 200 + 235 = 535, which fits 200 plus the argument each
  // time. After _OldStart(1) the same call pays nothing and sets _goldPlus to 0.
  gold_->_OldStart(0);
  gold_->_PlusGoldAdventure(0);
  EXPECT_EQ(gold_->_goldPlus, 200);
  gold_->_PlusGoldAdventure(35);
  EXPECT_EQ(data().Gold(), 535);
  gold_->_OldStart(1);
  gold_->_PlusGoldAdventure(35);
  EXPECT_EQ(gold_->_goldPlus, 0);
  EXPECT_EQ(data().Gold(), 535);
}

}  // namespace
}  // namespace ZOLT::MARBLE
