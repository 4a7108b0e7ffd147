#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "game/data/Utils.h"
#include "game/economy/MMAdsManager.h"
#include "tests/game/economy/EconomyFixture.h"
#include "tests/game/economy/ScriptedAdNetwork.h"

namespace ZOLT::MARBLE::test {
namespace {

// How the facade stands a network that never calls back, or calls back late or twice.
class MMAdsManagerCallbacksTest : public EconomyFixture {
 protected:
  MMAdsManagerCallbacksTest() { ZOLT::CORE::Utils::ResetInstanceForTests(); }
  ~MMAdsManagerCallbacksTest() override { ZOLT::CORE::Utils::ResetInstanceForTests(); }

  static constexpr int kFramesToLimit = static_cast<int>(MMAdsManager::kInterstitialTimeLimit * 60);
};

/// Keeps every callback it is handed, so a test can call each one again, late or twice.
class EchoingAdNetwork final : public engine::AdNetwork {
 public:
  void Initialize() override {}
  void ShowBanner(BannerPosition, BannerType) override {}
  void HideBanner() override {}
  bool IsBannerOnScreen() const override { return false; }
  bool IsInterstitialAvailable() const override { return true; }
  void ShowInterstitial(std::string_view, std::function<void()> onClosed) override {
    closes.push_back(std::move(onClosed));
  }
  bool IsRewardedVideoAvailable() const override { return true; }
  void ShowRewardedVideo(std::string_view, std::function<void(bool)> onFinished) override {
    finishes.push_back(std::move(onFinished));
  }
  std::vector<std::function<void()>> closes;
  std::vector<std::function<void(bool)>> finishes;
};

TEST_F(MMAdsManagerCallbacksTest, AnInterstitialThatNeverClosesGivesGameTimeBackAfterTheLimit) {
  auto network = std::make_shared<ScriptedAdNetwork>();
  MMAdsManager::SetNetwork(network);
  MMAdsManager::ShowInterstitial("restart");
  ASSERT_EQ(network->interstitialsShown, 1);
  frames_.Step(kFramesToLimit - 1);
  EXPECT_EQ(engine_.clock().timeScale(), 0.0f) << "the limit is 30 s of real time";
  EXPECT_TRUE(MMAdsManager::IsInterstitialOpen());
  frames_.Step();
  EXPECT_EQ(engine_.clock().timeScale(), 1.0f);
  EXPECT_FALSE(MMAdsManager::IsInterstitialOpen());

  // The pause menu stops time; the network's close, arriving now, leaves it stopped.
  engine_.clock().SetTimeScale(0.0f);
  network->CloseInterstitial();
  EXPECT_EQ(engine_.clock().timeScale(), 0.0f);
}

TEST_F(MMAdsManagerCallbacksTest, EachShowIsClosedAndAnsweredOnceWhateverTheNetworkCalls) {
  auto network = std::make_shared<EchoingAdNetwork>();
  MMAdsManager::SetNetwork(network);
  int results = 0;
  MMAdsManager::AddEventRewardVideoComplete([&](bool) { ++results; });
  MMAdsManager::ShowRewardVideo("gift");
  network->finishes[0](true);
  network->finishes[0](false);
  EXPECT_EQ(results, 1);

  MMAdsManager::ShowInterstitial("restart");
  network->closes[0]();
  EXPECT_EQ(engine_.clock().timeScale(), 1.0f);
  // A minute on, a second interstitial: the first one's repeated close does not end it.
  clock_->AdvanceSeconds(61);
  MMAdsManager::ShowInterstitial("menu");
  ASSERT_EQ(network->closes.size(), 2u);
  network->closes[0]();
  EXPECT_EQ(engine_.clock().timeScale(), 0.0f);
  EXPECT_TRUE(MMAdsManager::IsInterstitialOpen());
  network->closes[1]();
  EXPECT_EQ(engine_.clock().timeScale(), 1.0f);
  // The time limit of a closed interstitial leaves a later pause alone.
  engine_.clock().SetTimeScale(0.0f);
  frames_.Step(kFramesToLimit + 1);
  EXPECT_EQ(engine_.clock().timeScale(), 0.0f);
}

}  // namespace
}  // namespace ZOLT::MARBLE::test
