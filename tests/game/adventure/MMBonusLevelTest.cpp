/*
 * Checks which bonus markers are shown once the stored level results have been read. Each case
 * saves its results through the data manager, wakes a new holder with 19 markers, steps one frame
 * and compares the names still active with the expected set. The results live in a singleton that
 * is reset around the test but not between cases, so the order of the cases matters.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/adventure/MMBonusLevel.h"
#include "game/data/MMDataManager.h"
#include "tests/engine/EngineTestUtil.h"

namespace ZOLT::MARBLE {
namespace {

class MMBonusLevelTest : public ::testing::Test {
 protected:
  MMBonusLevelTest() { MMDataManager::ResetInstanceForTests(); }
  ~MMBonusLevelTest() override { MMDataManager::ResetInstanceForTests(); }

  /// The markers under a fresh holder, every one shown as authored; woken after its fields
  /// are set, as a loaded one is. Returns the names of the markers shown after Start.
  std::set<std::string> ShownAfterStart() {
    engine::GameObject& holder = engine_.CreateObject("BonusLevels");
    holder.SetActive(false);
    MMBonusLevel& bonus = holder.AddComponent<MMBonusLevel>();
    // Addresses of the fields, so that the loop below can fill them by index. The order must match
    // names, since a marker is reported by its name.
    engine::GameObject** fields[] = {
        &bonus._levelBonus10_1, &bonus._levelBonus20_1, &bonus._levelBonus20_2,
        &bonus._levelBonus30_1, &bonus._levelBonus30_2, &bonus._levelBonus40_1,
        &bonus._levelBonus40_2, &bonus._levelBonus50_1, &bonus._levelBonus50_2,
        &bonus._levelBonus60_1, &bonus._levelBonus60_2, &bonus._levelBonus70_1,
        &bonus._levelBonus70_2, &bonus._levelBonus80_1, &bonus._levelBonus80_2,
        &bonus._levelBonus90_1, &bonus._levelBonus90_2, &bonus._levelBonus100_1,
        &bonus._levelBonus100_2};
    const char* names[] = {"10_1", "20_1", "20_2", "30_1",  "30_2", "40_1", "40_2",
                           "50_1", "50_2", "60_1", "60_2",  "70_1", "70_2", "80_1",
                           "80_2", "90_1", "90_2", "100_1", "100_2"};
    std::vector<engine::GameObject*> markers;
    for (std::size_t i = 0; i < std::size(fields); ++i) {
      *fields[i] = &engine_.CreateObject(names[i], &holder.transform());
      markers.push_back(*fields[i]);
    }
    holder.SetActive(true);
    std::size_t shownAtWake = 0;
    for (const engine::GameObject* m : markers) shownAtWake += m->activeSelf();
    // A non-fatal check, because googletest's ASSERT macros need a function that returns void.
    EXPECT_EQ(shownAtWake, 0u);  // hidden until the results are read
    frames_.Step();
    std::set<std::string> shown;
    for (const engine::GameObject* m : markers) {
      if (m->activeSelf()) shown.insert(m->name());
    }
    // The holder stays in the engine, so it is switched off before the next case builds another.
    holder.SetActive(false);
    return shown;
  }

  engine::Engine engine_{engine::Engine::Options{3, TEST_CONTENT_DIR, ""}};
  // Has to follow engine_, as members are initialised in declaration order.
  engine::test::FrameDriver frames_{engine_};
};

// Stored levels count from 0: {19, 900, 1} is level 20 and shows 20_1 and 20_2, while 10, 18 and
// 20 are levels 11, 19 and 21 and show nothing. One star is enough; a score of 800 without a star
// is not.
TEST_F(MMBonusLevelTest, ShowsTheMarkersOfEveryMilestoneLevelWithAStar) {
  struct Result {
    int level;  // 0-based
    int score;
    int star;
  };
  struct Case {
    const char* what;
    std::vector<Result> results;  // stored before the markers start
    std::set<std::string> shown;  // with every result so far
  };
  // Results only ever rise, so the cases build on each other.
  const std::vector<Case> cases = {
      {"no result anywhere", {}, {}},
      {"level 30 played without a star", {{29, 800, 0}}, {}},
      {"stars beside the milestones", {{10, 900, 3}, {18, 900, 3}, {20, 900, 1}}, {}},
      {"a star on level 20", {{19, 900, 1}}, {"20_1", "20_2"}},
      {"and on level 10", {{9, 500, 2}}, {"10_1", "20_1", "20_2"}},
      {"and on level 100", {{99, 500, 3}}, {"10_1", "20_1", "20_2", "100_1", "100_2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const Result& r : c.results) {
      ASSERT_TRUE(MMDataManager::Instance().SaveGameLevel(r.level, r.score, r.star));
    }
    EXPECT_EQ(ShownAfterStart(), c.shown);
  }
}

}  // namespace
}  // namespace ZOLT::MARBLE
