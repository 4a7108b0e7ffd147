/*
 * Checks the ads facade and the reward store against a scripted network and a fake wall clock.
 * Calls go in through the static facade, the network object counts what reached it, and the test
 * decides when an ad closes or a video finishes. Game time, the listeners' totals and the player
 * data then show the effect.
 */
#include <gtest/gtest.h>

#include <memory>

#include "game/data/Utils.h"
#include "game/economy/MMAdsManager.h"
#include "game/economy/MMRewards.h"
#include "tests/game/economy/EconomyFixture.h"
#include "tests/game/economy/ScriptedAdNetwork.h"

namespace ZOLT::MARBLE::test {
namespace {

class MMAdsManagerTest : public EconomyFixture {
 protected:
  // The network is handed over before Init. As a member initializer it already exists when this
  // body runs.
  MMAdsManagerTest() {
    ZOLT::CORE::Utils::ResetInstanceForTests();
    MMAdsManager::SetNetwork(network_);
    MMAdsManager::Init();
  }
  ~MMAdsManagerTest() override { ZOLT::CORE::Utils::ResetInstanceForTests(); }

  std::shared_ptr<ScriptedAdNetwork> network_ = std::make_shared<ScriptedAdNetwork>();
};

TEST_F(MMAdsManagerTest, InterstitialStopsGameTimeUntilItClosesAndComesOnceAMinute) {
  MMAdsManager::ShowInterstitial("restart");
  EXPECT_EQ(network_->interstitialsShown, 1);
  EXPECT_EQ(network_->lastPlacement, "restart");
  EXPECT_EQ(engine_.clock().timeScale(), 0.0f);
  network_->CloseInterstitial();
  EXPECT_EQ(engine_.clock().timeScale(), 1.0f);

  // 30 s later: skipped; 61 s after the first: shown.
  clock_->AdvanceSeconds(30);
  MMAdsManager::ShowInterstitial("menu");
  EXPECT_EQ(network_->interstitialsShown, 1);
  clock_->AdvanceSeconds(31);
  MMAdsManager::ShowInterstitial("menu");
  EXPECT_EQ(network_->interstitialsShown, 2);
}

TEST_F(MMAdsManagerTest, RemovedAdsKeepBannerAndInterstitialAwayButNotVideos) {
  data().IsRemoveAds(true);
  MMAdsManager::ShowBaner("menu");
  MMAdsManager::ShowInterstitial("result");
  EXPECT_EQ(network_->bannersShown, 0);
  EXPECT_EQ(network_->interstitialsShown, 0);
  EXPECT_TRUE(MMAdsManager::IsRewardVideoAvailable());
  MMAdsManager::ShowRewardVideo("gift");
  EXPECT_EQ(network_->videosShown, 1);
}

TEST_F(MMAdsManagerTest, EveryListeningPanelHearsAVideoResultOnce) {
  int first = 0, second = 0;
  // Each listener adds 1 for a watched video and 100 for an unwatched one, so a single total tells
  // both the number and the kind of results heard.
  const int a = MMAdsManager::AddEventRewardVideoComplete([&](bool v) { first += v ? 1 : 100; });
  MMAdsManager::AddEventRewardVideoComplete([&](bool v) { second += v ? 1 : 100; });
  MMAdsManager::ShowRewardVideo("spin");
  network_->FinishVideo(true);
  network_->FinishVideo(true);  // a network calling twice hands nothing more
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);

  MMAdsManager::RemoveEventRewardVideoComplete(a);
  MMAdsManager::ShowRewardVideo("spin");
  network_->FinishVideo(false);
  EXPECT_EQ(first, 1);
  // 1 from the first video plus 100 from the second; the removed listener stays at 1.
  EXPECT_EQ(second, 101);

  network_->videoAvailable = false;
  MMAdsManager::ShowRewardVideo("spin");
  // Still 2: with no video available, the third request never reaches the network.
  EXPECT_EQ(network_->videosShown, 2);
}

TEST_F(MMAdsManagerTest, RewardsAreStoredAtOnceAndListed) {
  data().Live(3);
  MMRewards::Grant(MMRewards::Source::Spin, MMRewards::Kind::Life, 3);
  MMRewards::Grant(MMRewards::Source::Daily, MMRewards::Kind::Gold, 1000);
  MMRewards::Grant(MMRewards::Source::Gift, MMRewards::Kind::Boom, 0);  // nothing
  // 3 lives plus 3 would be 6, but the count stops at 5.
  EXPECT_EQ(data().Live(), 5);
  EXPECT_EQ(data().Gold(), 2000);
  ASSERT_EQ(MMRewards::Granted().size(), 2u);
  EXPECT_EQ(MMRewards::Granted()[1].amount, 1000);

  // What was granted is on disk without any further save.
  MMDataManager::ResetInstanceForTests();
  // The instance was dropped, so this call builds a new one that has to read the gold back from
  // storage.
  EXPECT_EQ(data().Gold(), 2000);
}

}  // namespace
}  // namespace ZOLT::MARBLE::test
