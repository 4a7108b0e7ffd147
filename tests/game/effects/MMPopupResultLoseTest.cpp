/*
 * Plays a loss on a hidden lose popup and checks what it costs, first in memory and then in a
 * second engine opened on the same data folder. The singletons are dropped between the two runs,
 * so the second can't answer from values the first left in memory. Each gold amount gets its own
 * temporary folder.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/content/IOManager.h"
#include "game/data/MMDataManager.h"
#include "game/effects/MMPopupResultLose.h"
#include "tests/engine/EngineTestUtil.h"
#include "tests/engine/TempDir.h"

namespace ZOLT::MARBLE {
namespace {

void ResetData() {
  MMDataManager::ResetInstanceForTests();
  CORE::IOManager::ResetInstanceForTests();
}

TEST(MMPopupResultLoseTest, ALossCostsALifeAndFiftyGoldThatReachTheDisk) {
  struct Case {
    int gold;
    int goldAfter;
  };
  // Gold stops at zero: 200 - 50 leaves 150, while 30 ends at 0 and not at -20.
  const std::vector<Case> cases = {{200, 150}, {50, 0}, {30, 0}, {0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gold);
    // Declared outside the inner block so that the folder outlives the first engine and the second
    // can read it.
    engine::test::TempDir dataDir{"lose-popup"};
    {
      ResetData();
      engine::Engine engine{engine::Engine::Options{1, TEST_CONTENT_DIR, dataDir.path().string()}};
      engine::test::FrameDriver frames{engine};
      MMDataManager::Instance().Gold(c.gold);
      engine::GameObject& lose = engine.CreateObject("PopupLose");
      lose.SetActive(false);  // the lose screen starts hidden
      auto& popup = lose.AddComponent<MMPopupResultLose>();
      popup._heart =
          &engine.CreateObject("Heart", &lose.transform()).AddComponent<engine::ui::Text>();
      popup._gold =
          &engine.CreateObject("Gold", &lose.transform()).AddComponent<engine::ui::Text>();
      frames.Step(2);
      EXPECT_EQ(MMDataManager::Instance().Live(), 5);  // nothing until it is shown

      lose.SetActive(true);
      frames.Step(2);
      // Hiding and showing again would expose a charge tied to each activation: lives would drop
      // to 3.
      lose.SetActive(false);
      lose.SetActive(true);  // shown again: charged once only
      frames.Step(2);
      EXPECT_EQ(MMDataManager::Instance().Gold(), c.goldAfter);
      EXPECT_EQ(MMDataManager::Instance().Live(), 4);
      EXPECT_EQ(popup._heart->text(), "4/5");
      // The label reads the same in every case, even when the player had less than 50 to lose.
      EXPECT_EQ(popup._gold->text(), "- 50");
    }
    // A new run (no orderly shut-down in between) reads what the loss left.
    ResetData();
    engine::Engine again{engine::Engine::Options{1, TEST_CONTENT_DIR, dataDir.path().string()}};
    EXPECT_EQ(MMDataManager::Instance().Gold(), c.goldAfter);
    EXPECT_EQ(MMDataManager::Instance().Live(), 4);
  }
  ResetData();
}

}  // namespace
}  // namespace ZOLT::MARBLE
