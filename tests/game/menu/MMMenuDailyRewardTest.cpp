// The daily reward popup in the packaged menu scene: it opens by itself on a first launch, the
// claim pays and closes it, and the menu's button opens it again as the box, which Back closes.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/backend/sdl/SdlAssetFactories.h"
#include "engine/backend/sdl/SdlAudio.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/LocalClock.h"
#include "engine/core/SceneManager.h"
#include "engine/services/Application.h"
#include "engine/ui/Button.h"
#include "game/content/CipherSettings.h"
#include "game/data/MMDataManager.h"
#include "game/economy/MMDailyReward.h"
#include "game/register_game_components.h"
#include "tests/engine/EngineTestUtil.h"
#include "tests/game/content/ContentTestUtil.h"
#include "tests/game/content/StartupTestUtil.h"
#include "tests/game/menu/LaunchedMenuFixture.h"

namespace ZOLT::MARBLE {
namespace {

class MMMenuDailyRewardTest : public LaunchedMenuFixture {
 protected:
  MMMenuDailyRewardTest() {
    engine_.SetLocalClock(clock_);  // no midnight between the claim and the box
  }

  std::shared_ptr<engine::FakeLocalClock> clock_ =
      std::make_shared<engine::FakeLocalClock>(engine::TicksFromDate(2027, 5, 6, 23, 0, 0));
};

TEST_F(MMMenuDailyRewardTest, ClaimThenTheMenuButtonShowsTheBoxWhichBackCloses) {
  ASSERT_TRUE(ReachMenu()) << "build the content target first";
  auto* daily = engine_.FindObjectOfType<MMDailyReward>(true);
  ASSERT_NE(daily, nullptr);
  engine::GameObject* popup = daily->_popupDailyReward;
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(popup->activeSelf()) << "a first launch's menu offers the gift";
  EXPECT_FALSE(daily->_btnBack->activeInHierarchy());
  EXPECT_FALSE(daily->_time->activeInHierarchy());

  const int gold = MMDataManager::Instance().Gold();
  Press(engine_.Find("BtnDailyClaim"));
  EXPECT_EQ(MMDataManager::Instance().Gold(), gold + MMDailyReward::kGold);
  frames_.Step(16);
  EXPECT_FALSE(popup->activeSelf());

  Press(engine_.Find("BtnDailyReward"));
  frames_.Step();
  ASSERT_TRUE(popup->activeSelf());
  EXPECT_FALSE(daily->_imaGiftReWard->activeInHierarchy());
  EXPECT_TRUE(daily->_imaBoxGift->activeInHierarchy());
  EXPECT_TRUE(daily->_time->activeInHierarchy());
  Press(engine_.Find("BtnDailyBack"));
  frames_.Step(16);
  EXPECT_FALSE(popup->activeSelf());
  EXPECT_EQ(MMDataManager::Instance().Gold(), gold + MMDailyReward::kGold);
}

}  // namespace
}  // namespace ZOLT::MARBLE
