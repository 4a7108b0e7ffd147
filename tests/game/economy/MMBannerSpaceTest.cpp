/*
 * Shows a banner, hides it again and reads the height of a bottom bar after each step. The bar
 * must rise by its `_lift` and then return to where it began.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/ui/RectTransform.h"
#include "game/economy/MMBannerSpace.h"
#include "tests/game/economy/EconomyFixture.h"
#include "tests/game/economy/ScriptedAdNetwork.h"

namespace ZOLT::MARBLE::test {
namespace {

TEST_F(EconomyFixture, ABottomBarRisesWhileTheBannerShowsAndComesBackAfter) {
  auto network = std::make_shared<ScriptedAdNetwork>();
  MMAdsManager::SetNetwork(network);
  engine::GameObject& bar = Inactive("BottomBar");
  auto& rect = bar.AddComponent<engine::ui::RectTransform>();
  rect.SetAnchoredPosition({0.0f, 12.0f});
  bar.AddComponent<MMBannerSpace>()._lift = 100.0f;
  bar.SetActive(true);

  // A frame is stepped before each reading; this first one shows that no banner means no lift.
  frames_.Step();
  EXPECT_EQ(rect.anchoredPosition().y, 12.0f);
  MMAdsManager::ShowBaner("menu");
  frames_.Step();
  EXPECT_EQ(rect.anchoredPosition().y, 112.0f);
  MMAdsManager::HideBanner();
  frames_.Step();
  EXPECT_EQ(rect.anchoredPosition().y, 12.0f);
}

}  // namespace
}  // namespace ZOLT::MARBLE::test
