#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/data/MMDataManager.h"
#include "game/economy/MMGoldOfPlayer.h"

namespace ZOLT::MARBLE {
namespace {

TEST(MMGoldOfPlayerTest, WinGoldPaysEachNewStarOnceAndTheBonusOnTheFirstWin) {
  struct Case {
    int newStar, oldStar, bonus, gold;
  };
  const std::vector<Case> cases = {
      {1, 0, 0, 50},    {2, 0, 0, 100},  {3, 0, 0, 200},   // first win
      {1, 0, 30, 80},   {3, 0, 30, 230},                    // bonus only on the first win
      {3, 1, 30, 150},  {3, 2, 30, 100}, {2, 1, 30, 50},    // only the stars not yet paid
      {2, 2, 30, 0},    {1, 3, 30, 0},   {0, 0, 30, 0},     // nothing new, no stars
      {3, 0, -40, 200},                                    // a negative bonus pays nothing
      {7, 0, 0, 200},   {3, -2, 0, 200},                   // counts outside 0..3
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "new " << c.newStar << " old " << c.oldStar << " bonus "
                                      << c.bonus);
    EXPECT_EQ(MMGoldOfPlayer::WinGold(c.newStar, c.oldStar, c.bonus), c.gold);
  }
}

class MMGoldOfPlayerStoreTest : public ::testing::Test {
 protected:
  MMGoldOfPlayerStoreTest() {
    MMDataManager::ResetInstanceForTests();
    gold_ = &engine_.CreateObject("Gold").AddComponent<MMGoldOfPlayer>();
    gold_->_numberGold = &engine_.CreateObject("Number").AddComponent<engine::ui::Text>();
    gold_->_txtPlusgold = &engine_.CreateObject("Plus").AddComponent<engine::ui::Text>();
    gold_->_txtTalkSomething = &engine_.CreateObject("Talk").AddComponent<engine::ui::Text>();
    gold_->_plusGold = &gold_->_txtPlusgold->gameObject();
  }
  ~MMGoldOfPlayerStoreTest() override { MMDataManager::ResetInstanceForTests(); }

  engine::Engine engine_{engine::Engine::Options{1, TEST_CONTENT_DIR, ""}};
  MMGoldOfPlayer* gold_ = nullptr;
};

TEST_F(MMGoldOfPlayerStoreTest, AwardIsStoredWithAFlushAndShown) {
  MMDataManager::Instance().Gold(1000);
  gold_->_OldStart(0);
  gold_->_PlusGold(3, 12, 40);
  EXPECT_EQ(gold_->_goldPlus, 240);
  EXPECT_EQ(gold_->_txtPlusgold->text(), "+ 240");
  EXPECT_EQ(gold_->_numberGold->text(), "1240");
  EXPECT_TRUE(gold_->_plusGold->activeSelf());
  // A new process reads what reached the settings store.
  MMDataManager::ResetInstanceForTests();
  EXPECT_EQ(MMDataManager::Instance().Gold(), 1240);
}

TEST_F(MMGoldOfPlayerStoreTest, NoGainLeavesTheGoldAndOffersTheGift) {
  MMDataManager::Instance().Gold(500);
  gold_->_OldStart(3);
  gold_->_PlusGold(3, 0, 40);
  EXPECT_EQ(MMDataManager::Instance().Gold(), 500);
  EXPECT_FALSE(gold_->_plusGold->activeSelf());
  EXPECT_EQ(gold_->_txtTalkSomething->text(), "Let's open your gift!");
}

}  // namespace
}  // namespace ZOLT::MARBLE
