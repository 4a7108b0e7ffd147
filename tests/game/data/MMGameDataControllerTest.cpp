/*
 * Checks two holders of play state that outlive a single game: the marble table behind
 * MMGameDataController, and the level and win count in MMSingletonData. The second takes its level
 * from MMDataManager when it is made, so the manager must be set first and the holder reset before
 * a new level shows.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "game/data/MMDataManager.h"
#include "game/data/MMGameDataController.h"
#include "game/data/MMSingletonData.h"

namespace ZOLT::MARBLE {
namespace {

TEST(MMGameDataController, ResetMakesANewHolderWithAnEmptyTable) {
  MMGameDataController::Reset();
  MMGameDataController& holder = MMGameDataController::getInstance();
  EXPECT_EQ(&holder, &MMGameDataController::getInstance());
  MARTable& table = holder.GetMARTable();
  table.AddCollection({MARMarble(MARMarbleColor::Red)});
  ASSERT_EQ(MMGameDataController::getInstance().GetMARTable().Size(), 1);

  // The table holds one collection here, so a size of 0 afterwards comes from the reset and not
  // from a table that was empty already.
  MMGameDataController::Reset();
  MMGameDataController::getInstance().Init();
  EXPECT_EQ(MMGameDataController::getInstance().GetMARTable().Size(), 0);
  // A reference taken before the reset still leads to the live table.
  EXPECT_EQ(&table, &MMGameDataController::getInstance().GetMARTable());
}

class MMGameDataControllerSingletonData : public ::testing::Test {
 protected:
  void SetUp() override {
    MMDataManager::ResetInstanceForTests();
    MMSingletonData::ResetInstanceForTests();
  }
  void TearDown() override {
    MMSingletonData::ResetInstanceForTests();
    MMDataManager::ResetInstanceForTests();
  }
  engine::Engine engine_{engine::Engine::Options{1, GAME_CONTENT_SOURCE_DIR, ""}};
};

TEST_F(MMGameDataControllerSingletonData, TakesTheLevelWhenMadeAndCountsWins) {
  MMDataManager::Instance().LevelMain(7);
  MMSingletonData& data = MMSingletonData::Instance();
  EXPECT_EQ(data.Level(), 7);
  EXPECT_EQ(data.WinCount(), 0);
  // Despite its name this takes no value: it adds one win and returns the new count.
  EXPECT_EQ(data.setWinCount(), 1);
  EXPECT_EQ(data.setWinCount(), 2);

  MMDataManager::Instance().LevelMain(9);
  EXPECT_EQ(MMSingletonData::Instance().Level(), 7);  // read once, when made
  MMSingletonData::ResetInstanceForTests();
  EXPECT_EQ(MMSingletonData::Instance().Level(), 9);
  EXPECT_EQ(MMSingletonData::Instance().WinCount(), 0);
}

}  // namespace
}  // namespace ZOLT::MARBLE
