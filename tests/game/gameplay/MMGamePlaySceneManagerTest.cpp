/*
 * Checks which level the scene manager picks from the stored number, and that each game begun is
 * counted once. The fixture loads the real level data into the singletons, and the test then
 * varies the stored level and creates a manager for each case. The singletons outlive a test, so
 * they are reset on both sides of it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/data/MMDataManager.h"
#include "game/data/MMLevelManager.h"
#include "game/data/MMReadDataJson.h"
#include "game/gameplay/MMGamePlaySceneManager.h"
#include "tests/engine/EngineTestUtil.h"

namespace ZOLT::MARBLE {
namespace {

namespace fs = std::filesystem;

std::string ReadData(const char* file) {
  std::ifstream in(fs::path(GAME_CONTENT_SOURCE_DIR) / "data" / file, std::ios::binary);
  // This failure is not fatal: an unreadable file gives an empty string, and the caller goes on
  // with it.
  EXPECT_TRUE(in) << file;
  return {std::istreambuf_iterator<char>(in), {}};
}

class MMGamePlaySceneManagerTest : public ::testing::Test {
 protected:
  MMGamePlaySceneManagerTest() {
    MMDataManager::ResetInstanceForTests();
    MMReadDataJson::ResetInstanceForTests();
    MMLevelManager::ResetInstanceForTests();
    std::string error;
    // EXPECT is used because the fatal ASSERT returns from the function, which a constructor does
    // not allow.
    EXPECT_TRUE(MMReadDataJson::Instance()->InitDataMarble(ReadData("collection_marbles.json"),
                                                           ReadData("map_kinds.json"),
                                                           ReadData("levels.json"), &error))
        << error;
  }
  ~MMGamePlaySceneManagerTest() override {
    MMLevelManager::ResetInstanceForTests();
    MMReadDataJson::ResetInstanceForTests();
    MMDataManager::ResetInstanceForTests();
  }

  // Must be declared before frames_, which takes the engine when it is constructed.
  engine::Engine engine_{engine::Engine::Options{1, TEST_CONTENT_DIR, ""}};
  engine::test::FrameDriver frames_{engine_};
};

TEST_F(MMGamePlaySceneManagerTest, PlaysTheStoredLevelOrTheFirstAndCountsTheGameBegun) {
  const int count = MMLevelManager::Instance()->MainLevelsCount();
  ASSERT_GT(count, 2);
  struct Case {
    int stored, expected;
  };
  // The last valid index is count - 1. The number count itself is already past the end and falls
  // back to level 0.
  const std::vector<Case> cases = {{2, 2}, {count - 1, count - 1}, {count, 0}, {count + 40, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    MMDataManager& data = MMDataManager::Instance();
    data.LevelMain(c.stored);
    const int begun = data.TotalTimesBeginAllMap();
    auto& manager =
        engine_.CreateObject("GamePlaySceneManager").AddComponent<MMGamePlaySceneManager>();
    EXPECT_EQ(manager.CurrentLevelIndex, c.expected);
    frames_.Step();  // it first runs
    // Managers of earlier rows are not destroyed here, so a rise of exactly one also shows that
    // they do not count again.
    EXPECT_EQ(data.TotalTimesBeginAllMap(), begun + 1);
  }
}

}  // namespace
}  // namespace ZOLT::MARBLE
