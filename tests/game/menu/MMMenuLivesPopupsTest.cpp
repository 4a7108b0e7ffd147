// The menu's lives popups in the packaged menu scene: each opens through its button and
// closes through its own, back to the menu as it was.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/backend/sdl/SdlAssetFactories.h"
#include "engine/backend/sdl/SdlAudio.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/services/Application.h"
#include "engine/ui/Button.h"
#include "game/content/CipherSettings.h"
#include "game/data/MMDataManager.h"
#include "game/economy/MMPanelPlusHeartADS.h"
#include "game/economy/MMTimeToPlay.h"
#include "game/map/MMBtnPlayNow.h"
#include "game/register_game_components.h"
#include "tests/engine/EngineTestUtil.h"
#include "tests/game/content/ContentTestUtil.h"
#include "tests/game/content/StartupTestUtil.h"
#include "tests/game/menu/LaunchedMenuFixture.h"

namespace ZOLT::MARBLE {
namespace {

class MMMenuLivesPopupsTest : public LaunchedMenuFixture {};

TEST_F(MMMenuLivesPopupsTest, OutOfLivesPanelClosesOrLeadsToTheShop) {
  ASSERT_TRUE(ReachMenu()) << "build the content target first";
  MMDataManager::Instance().Live(0);
  auto* playNow = engine_.FindObjectOfType<MMBtnPlayNow>();
  ASSERT_NE(playNow, nullptr);
  engine::GameObject* panel = playNow->_panelHetLuotchoi;
  ASSERT_NE(panel, nullptr);
  engine::GameObject* shop = engine_.FindObjectOfType<MMTimeToPlay>(true)->_panelShop;
  ASSERT_NE(shop, nullptr);
  ASSERT_FALSE(shop->activeSelf());

  // Close: the menu as it was, and play-now opens the panel again.
  Press(&playNow->gameObject());
  ASSERT_TRUE(panel->activeSelf());
  Press(Child(panel, "BtnClose"));
  frames_.Step();
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FALSE(shop->activeSelf());
  EXPECT_EQ(engine_.scenes().activeSceneName(), "MenuScene");

  // Get more: the shop, with the panel gone.
  Press(&playNow->gameObject());
  ASSERT_TRUE(panel->activeSelf());
  Press(Child(panel, "BtnGetMore"));
  frames_.Step();
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_TRUE(shop->activeSelf());
}

TEST_F(MMMenuLivesPopupsTest, RefillPopupClosesInEveryState) {
  ASSERT_TRUE(ReachMenu()) << "build the content target first";
  auto* lives = engine_.FindObjectOfType<MMTimeToPlay>(true);
  auto* refill = engine_.FindObjectOfType<MMPanelPlusHeartADS>(true);
  ASSERT_NE(lives, nullptr);
  ASSERT_NE(refill, nullptr);
  ASSERT_NE(lives->_btnPlus, nullptr);
  engine::GameObject* root = refill->_panelAdsPlusHeart;
  ASSERT_NE(root, nullptr);

  struct Case {
    const char* what;
    int lives;
    bool pressWatch;  // no ad is ever ready here: the no-ad state
  };
  const Case cases[] = {{"full lives", 5, false}, {"offer", 2, false}, {"no ad", 2, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MMDataManager::Instance().Live(c.lives);
    lives->_btnPlus->onClick().Invoke();
    frames_.Step();
    ASSERT_TRUE(root->activeSelf());
    if (c.pressWatch) Press(refill->_btnWacth);
    Press(Child(root, "Body/BtnClose"));
    frames_.Step(30);  // the closing animation, then the root hides
    EXPECT_FALSE(root->activeSelf());
    EXPECT_EQ(engine_.scenes().activeSceneName(), "MenuScene");
  }
}

}  // namespace
}  // namespace ZOLT::MARBLE
