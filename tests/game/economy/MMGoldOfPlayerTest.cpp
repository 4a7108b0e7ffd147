#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SettingsStore.h"
#include "engine/ui/Text.h"
#include "game/content/IOManager.h"
#include "game/data/MMDataManager.h"
#include "game/economy/MMGoldOfPlayer.h"
#include "game/economy/MMRewards.h"
#include "game/effects/MMPopupResultLose.h"
#include "game/gameplay/MMLevel.h"
#include "tests/game/gameplay/GameFixture.h"

namespace ZOLT::MARBLE {
namespace {

TEST(MMGoldOfPlayerTest, WinGoldPaysEachNewStarOnceAndTheBonusOnTheFirstWin) {
  struct Case {
    int newStar, oldStar, bonus, gold;
  };
  const std::vector<Case> cases = {
      {1, 0, 0, 50},
      {2, 0, 0, 100},
      {3, 0, 0, 200},  // first win
      {1, 0, 30, 80},
      {3, 0, 30, 230},  // bonus only on the first win
      {3, 1, 30, 150},
      {3, 2, 30, 100},
      {2, 1, 30, 50},  // only the stars not yet paid
      {2, 2, 30, 0},
      {1, 3, 30, 0},
      {0, 0, 30, 0},     // nothing new, no stars
      {3, 0, -40, 200},  // a negative bonus pays nothing
      {7, 0, 0, 200},
      {3, -2, 0, 200},  // counts outside 0..3
      {3, 0, INT_MAX, INT_MAX},
      {1, 0, INT_MAX - 10, INT_MAX},  // a huge bonus still pays
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "new " << c.newStar << " old " << c.oldStar << " bonus " << c.bonus);
    EXPECT_EQ(MMGoldOfPlayer::WinGold(c.newStar, c.oldStar, c.bonus), c.gold);
  }
}

// Every path that adds or takes gold, from stored values at the ends of the int range.
TEST(MMGoldTest, GainsAndCostsSaturateAtZeroAndTheLargestInt) {
  struct Case {
    const char* name;
    int stored;
    std::function<void(engine::Engine&)> change;
    int gold;
  };
  const auto lose = [](engine::Engine& engine) {
    engine.CreateObject("Lose").AddComponent<MMPopupResultLose>().Start();
  };
  const auto grant = [](int amount) {
    return [amount](engine::Engine&) {
      MMRewards::Grant(MMRewards::Source::Gift, MMRewards::Kind::Gold, amount);
    };
  };
  const auto add = [](int amount) {
    return [amount](engine::Engine&) {
      MMDataManager::Instance().AddGold(amount);
      CORE::IOManager::Instance().SaveAll();
    };
  };
  const std::vector<Case> cases = {
      {"loss from the lowest stored gold", INT_MIN, lose, 0},
      {"loss from a little gold", 20, lose, 0},
      {"reward near the top", INT_MAX - 10, grant(100), INT_MAX},
      {"reward at the top", INT_MAX, grant(INT_MAX), INT_MAX},
      {"cost larger than the gold", 30, add(-1000), 0},
      {"largest cost", INT_MAX, add(INT_MIN), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Engine engine{engine::Engine::Options{}};
    MMDataManager::ResetInstanceForTests();
    engine.settings().SetInt(CORE::IOManager::ScrambleKey("GOLD"), c.stored);
    MMDataManager::ResetInstanceForTests();
    c.change(engine);
    EXPECT_EQ(MMDataManager::Instance().Gold(), c.gold);
    MMDataManager::ResetInstanceForTests();
    EXPECT_EQ(MMDataManager::Instance().Gold(), c.gold) << "as stored";
  }
  MMDataManager::ResetInstanceForTests();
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

TEST_F(MMGoldOfPlayerStoreTest, WinGoldIsStoredAtTheWinAndTheCelebrationOnlyShowsIt) {
  struct Case {
    const char* name;
    bool adventure;
    int oldStar, newStar, bonus, gain;
  };
  const std::vector<Case> cases = {
      {"classic first win", false, 0, 3, 40, 240},
      {"classic replay with a new star", false, 2, 3, 40, 100},
      {"adventure first win", true, 0, 3, 35, 235},
      {"adventure replay", true, 3, 3, 35, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MMDataManager::ResetInstanceForTests();
    MMDataManager::Instance().Gold(1000);
    CORE::IOManager::Instance().SaveAll();  // each case starts from stored gold
    gold_->Update();
    if (c.adventure) {
      gold_->_StoreWinGoldAdventure(c.oldStar, c.bonus);
    } else {
      gold_->_StoreWinGold(c.oldStar, c.newStar, c.bonus);
    }
    EXPECT_EQ(gold_->_OldStart(), c.oldStar);
    // Stored with a flush at once: a new process has it; the counter still shows the old gold.
    MMDataManager::ResetInstanceForTests();
    EXPECT_EQ(MMDataManager::Instance().Gold(), 1000 + c.gain);
    gold_->Update();
    EXPECT_EQ(gold_->_numberGold->text(), "1,000");
    // The celebration shows the same award without paying it again.
    if (c.adventure) {
      gold_->_PlusGoldAdventure(c.bonus);
    } else {
      gold_->_PlusGold(c.newStar, 0, c.bonus);
    }
    EXPECT_EQ(MMDataManager::Instance().Gold(), 1000 + c.gain);
    EXPECT_EQ(gold_->_goldPlus, c.gain);
    EXPECT_EQ(gold_->_plusGold->activeSelf(), c.gain > 0);
    if (c.gain > 0) {
      EXPECT_EQ(gold_->_txtPlusgold->text(), "+ " + std::to_string(c.gain));
    }
    // A later award (another win without a store first) is paid as before.
    gold_->_OldStart(0);
    gold_->_PlusGold(1, 0, 0);
    EXPECT_EQ(MMDataManager::Instance().Gold(), 1000 + c.gain + MMGoldOfPlayer::kFirstStarGold);
    gold_->Update();
    EXPECT_EQ(gold_->_numberGold->text(),
              MMGoldOfPlayer::FormatGold(1000 + c.gain + MMGoldOfPlayer::kFirstStarGold));
  }
}

}  // namespace
}  // namespace ZOLT::MARBLE

namespace game_test {
namespace {

using C = UIColor;
using M = MARMarbleColor;

/// The fixture level (classic, or adventure with the score law) with a gold counter bound to
/// the chain controller.
class WonGame {
 public:
  explicit WonGame(bool adventure) : adventure_(adventure), game_({{C::RED, C::RED}}) {
    game_.AddSceneObjects(R"(
      { "id": "gold", "name": "Gold", "components": [ { "type": "MMGoldOfPlayer",
          "_numberGold": "goldNumber", "_txtPlusgold": "goldPlus" } ] },
      { "id": "goldNumber", "name": "GoldNumber",
        "components": [ { "type": "RectTransform" }, { "type": "Text" } ] },
      { "id": "goldPlus", "name": "GoldPlus",
        "components": [ { "type": "RectTransform" }, { "type": "Text" } ] })");
    if (adventure_) {
      game_.LoadLevels({{C::RED, C::RED}}, {}, {R"("GameLaw": 9)"});
      game_.UseController("MMarbleAdventureController", R"("_GoldOfPlayer": "gold")");
    } else {
      game_.UseController("MMMablesController", R"("_GoldOfPlayer": "gold")");
    }
  }

  /// Plays the level with `gold` stored and a first-win bonus of `bonus`, and wins it with
  /// one shot that clears the chain of two reds; the gold the win pays.
  int Win(int gold, int bonus) {
    MMDataManager::Instance().Gold(gold);
    MMMablesController& c = game_.Play();
    c._currentLvlData->_bonusGold = bonus;
    game_.Freeze(0);
    game_.ShootAt(M::Red, 0, 1, 0.5f);
    game_.Step();
    EXPECT_STREQ(c.ResultText(), "win");
    stars_ = MMDataManager::Instance().getSaveGameLevel(0).Star;
    EXPECT_GT(stars_, 0);
    return adventure_ ? MMGoldOfPlayer::WinGoldAdventure(0, bonus)
                      : MMGoldOfPlayer::WinGold(stars_, 0, bonus);
  }
  int Stars() const { return stars_; }
  std::string Counter() { return Text("GoldNumber"); }
  std::string Text(const char* name) {
    return game_.engine().Find(name)->GetComponent<engine::ui::Text>()->text();
  }
  GameFixture& fixture() { return game_; }

 private:
  bool adventure_;
  int stars_ = 0;
  GameFixture game_;
};

TEST(MMGoldOfPlayerWinTest, QuittingDuringTheWinCelebrationKeepsTheGold) {
  for (const bool adventure : {false, true}) {
    SCOPED_TRACE(adventure ? "adventure" : "classic");
    WonGame game(adventure);
    const int gain = game.Win(1000, 40);
    game.fixture().Step(30);
    EXPECT_EQ(game.Text("GoldPlus"), "");  // the celebration has not shown the award yet
    EXPECT_EQ(game.Counter(), "1,000");    // and the counter counts up only then
    // The program ends before the popup: the next run has the stars and the gold.
    game.fixture().engine().SendAppEvent(engine::Engine::AppEvent::Quit);
    MMDataManager::ResetInstanceForTests();
    EXPECT_EQ(MMDataManager::Instance().getSaveGameLevel(0).Star, game.Stars());
    EXPECT_EQ(MMDataManager::Instance().Gold(), 1000 + gain);
  }
}

TEST(MMGoldOfPlayerWinTest, TheCelebrationShowsTheWinGoldWithoutPayingItTwice) {
  for (const bool adventure : {false, true}) {
    SCOPED_TRACE(adventure ? "adventure" : "classic");
    WonGame game(adventure);
    const int gain = game.Win(1000, 40);
    game.fixture().Step(60 * 6);  // the whole celebration
    EXPECT_EQ(game.Text("GoldPlus"), "+ " + std::to_string(gain));
    EXPECT_EQ(MMDataManager::Instance().Gold(), 1000 + gain);
    EXPECT_EQ(game.Counter(), MMGoldOfPlayer::FormatGold(1000 + gain));
    MMDataManager::ResetInstanceForTests();
    EXPECT_EQ(MMDataManager::Instance().Gold(), 1000 + gain);
  }
}

}  // namespace
}  // namespace game_test
