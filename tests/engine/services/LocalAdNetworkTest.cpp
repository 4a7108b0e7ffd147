/*
 * Drives the local ad network frame by frame and checks its overlay, countdown, callbacks and
 * statistics. A full-screen game button lies underneath, so its tap count shows whether an ad
 * blocks input or lets it through. Show calls never answer at once: the result arrives on a later
 * frame, so tests step the driver before reading it. Frame counts assume 60 frames a second.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/services/LocalAdNetwork.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestUtil.h"

namespace engine::test {
namespace {

using Mode = LocalAdNetwork::Mode;

/// The game under the ads: a full-screen button on the fixture's canvas that counts taps.
class LocalAdNetworkTest : public UiFixture {
 protected:
  void SetUp() override {
    auto& rt = Rect("GameButton", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    rt.gameObject().AddComponent<ui::Image>();
    rt.gameObject().AddComponent<ui::Button>().onClick().AddListener([this] { ++gameTaps; });
  }

  // Replaces the previous network with a fresh one on the same engine, so a reference returned
  // earlier is no longer valid after another call. The new one is built before the old one is
  // destroyed.
  LocalAdNetwork& Network(Mode mode) {
    network = std::make_unique<LocalAdNetwork>(engine, mode);
    return *network;
  }
  void ShowVideo(const char* placement) {
    network->ShowRewardedVideo(placement, [this](bool watched) { results.push_back(watched); });
  }
  // The overlay object exists only while an ad is up, so finding it by path is enough.
  bool OverlayUp() const { return engine.Find("LocalAdNetwork/AdOverlay") != nullptr; }
  // Empty when there is no countdown, so it can be called after the overlay has gone.
  std::string Countdown() const {
    GameObject* c = engine.Find("LocalAdNetwork/AdOverlay/CountdownBox/Countdown");
    return c ? c->GetComponent<ui::Text>()->text() : "";
  }
  /// Taps the named object of the overlay at its centre, as a player would.
  void TapOn(const char* path) {
    GameObject* obj = engine.Find(path);
    // A failed assertion leaves only this helper, and the calling test goes on.
    ASSERT_NE(obj, nullptr) << path;
    Tap(obj->GetComponent<ui::RectTransform>()->screenRect().center());
  }

  // Declared in the derived fixture, so it is destroyed before the engine in the base.
  std::unique_ptr<LocalAdNetwork> network;
  std::vector<bool> results;
  int gameTaps = 0;
};

TEST_F(LocalAdNetworkTest, VideoRunsFiveSecondsOfRealTimeWhileGameTimeStandsStill) {
  Network(Mode::Fill);
  // Stops game time, so the countdown can only finish by running on real time.
  engine.clock().SetTimeScale(0.0f);
  ASSERT_TRUE(network->IsRewardedVideoAvailable());
  ShowVideo("refill");
  EXPECT_TRUE(OverlayUp());
  EXPECT_FALSE(network->IsRewardedVideoAvailable());  // one ad on screen at a time
  std::vector<std::string> shown;
  // Steps at most 299 frames, one short of five seconds, and notes each change of the countdown
  // text.
  for (int frame = 1; frame < 300 && results.empty(); ++frame) {
    driver.Step();
    if (shown.empty() || shown.back() != Countdown()) shown.push_back(Countdown());
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"5", "4", "3", "2", "1"}));
  EXPECT_TRUE(results.empty()) << "not before five seconds";
  // Frame 300 takes the overlay down, and frame 301 delivers the result.
  driver.Step();  // the end of the countdown
  EXPECT_TRUE(results.empty()) << "delivered on a later frame";
  EXPECT_FALSE(OverlayUp());
  driver.Step();
  EXPECT_EQ(results, (std::vector<bool>{true}));
  // Another second passes to show that the callback does not come twice.
  driver.Step(60);
  EXPECT_EQ(results.size(), 1u);
  EXPECT_EQ(network->rewarded().at("refill").completed, 1);
}

TEST_F(LocalAdNetworkTest, OverlayTakesEveryTapAndSkipEndsTheVideoUnwatched) {
  Network(Mode::Fill);
  ShowVideo("gift");
  driver.Step();
  // Two places well away from each other, to show that the overlay covers the game and that a tap
  // on it does not end the video.
  Tap({540, 1500});
  Tap({100, 100});
  EXPECT_EQ(gameTaps, 0);
  EXPECT_TRUE(OverlayUp());
  TapOn("LocalAdNetwork/AdOverlay/BtnAdSkip");
  // The skip also answers on a later frame.
  driver.Step();
  EXPECT_EQ(results, (std::vector<bool>{false}));
  EXPECT_FALSE(OverlayUp());
  Tap({540, 1500});
  EXPECT_EQ(gameTaps, 1) << "the game hears taps again";
}

TEST_F(LocalAdNetworkTest, SkipModeClosesEachVideoAfterTwoSeconds) {
  Network(Mode::Skip);
  ShowVideo("spin");
  const int frames = driver.StepUntil([&] { return !results.empty(); }, 600);
  // Two seconds of video plus the one frame that delivers the result.
  EXPECT_EQ(frames, 2 * 60 + 1);
  EXPECT_EQ(results, (std::vector<bool>{false}));
}

TEST_F(LocalAdNetworkTest, FailModeOffersAdsThatDoNotPlay) {
  Network(Mode::Fail);
  // Ads are still offered in this mode; the failure shows only after they are asked for.
  EXPECT_TRUE(network->IsRewardedVideoAvailable());
  EXPECT_TRUE(network->IsInterstitialAvailable());
  int closed = 0;
  ShowVideo("refill");
  network->ShowInterstitial("restart", [&] { ++closed; });
  network->ShowBanner(AdNetwork::BannerPosition::Bottom, AdNetwork::BannerType::Smart);
  EXPECT_TRUE(results.empty());
  EXPECT_EQ(closed, 0) << "never inside the show call";
  driver.Step();
  // A video that fails to play answers as unwatched, while a failed interstitial still calls its
  // close handler, so the game is not left waiting.
  EXPECT_EQ(results, (std::vector<bool>{false}));
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(OverlayUp());
  EXPECT_FALSE(network->IsBannerOnScreen());
  // The statistics count a failed ad as skipped.
  EXPECT_EQ(network->rewarded().at("refill").skipped, 1);
  EXPECT_EQ(network->interstitials().at("restart").skipped, 1);
}

TEST_F(LocalAdNetworkTest, NothingFilledAnswersNotAvailableForEachKindTurnedOff) {
  Network(Mode::None);
  EXPECT_FALSE(network->IsRewardedVideoAvailable());
  EXPECT_FALSE(network->IsInterstitialAvailable());
  network->ShowBanner(AdNetwork::BannerPosition::Bottom, AdNetwork::BannerType::Smart);
  EXPECT_FALSE(network->IsBannerOnScreen());

  // Starts again with a network that fills, then turns off a single kind to show that each is
  // answered separately.
  Network(Mode::Fill).SetFill({.banner = true, .interstitial = false, .video = true});
  EXPECT_TRUE(network->IsRewardedVideoAvailable());
  EXPECT_FALSE(network->IsInterstitialAvailable());
}

TEST_F(LocalAdNetworkTest, InterstitialClosesWhenTheViewerClosesItAfterASecond) {
  Network(Mode::Fill);
  int closed = 0;
  network->ShowInterstitial("menu", [&] { ++closed; });
  driver.Step(30);
  EXPECT_EQ(engine.Find("LocalAdNetwork/AdOverlay/BtnAdClose"), nullptr) << "not before 1 s";
  // 30 + 31 = 61 frames, just past the second after which the close button appears.
  driver.Step(31);
  TapOn("LocalAdNetwork/AdOverlay/BtnAdClose");
  driver.Step();
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(OverlayUp());
  EXPECT_EQ(gameTaps, 0);
}

TEST_F(LocalAdNetworkTest, BannerAndStatisticsByPlacementGoToTheReport) {
  Network(Mode::Fill);
  network->ShowBanner(AdNetwork::BannerPosition::Bottom, AdNetwork::BannerType::Smart);
  driver.Step();
  EXPECT_TRUE(network->IsBannerOnScreen());
  GameObject* strip = engine.Find("LocalAdNetwork/AdBanner/Strip");
  ASSERT_NE(strip, nullptr);
  const ui::UiRect r = strip->GetComponent<ui::RectTransform>()->screenRect();
  // Screen y grows upwards from 0 at the bottom edge, so the strip touches the bottom and spans
  // the full width of 1080.
  EXPECT_FLOAT_EQ(r.min.y, 0.0f);
  EXPECT_FLOAT_EQ(r.size().y, LocalAdNetwork::kBannerHeight);
  EXPECT_FLOAT_EQ(r.size().x, 1080.0f);
  Tap({540, 40});
  EXPECT_EQ(gameTaps, 1) << "the banner lets taps through";
  network->HideBanner();
  EXPECT_EQ(engine.Find("LocalAdNetwork/AdBanner"), nullptr);

  ShowVideo("gift");
  // 300 frames of countdown, one to deliver the result and one to spare, so the next video can
  // start.
  driver.Step(5 * 60 + 2);
  ShowVideo("gift");
  driver.Step();
  TapOn("LocalAdNetwork/AdOverlay/BtnAdSkip");
  ShowVideo("spin");
  driver.Step(5 * 60 + 2);
  // Nested pairs that start with a string become JSON objects, but an empty one has to be asked
  // for by name. The banner keeps its shown count after being hidden.
  const nlohmann::json expected = {{"mode", "fill"},
                                   {"rewarded",
                                    {{"gift", {{"shown", 2}, {"completed", 1}, {"skipped", 1}}},
                                     {"spin", {{"shown", 1}, {"completed", 1}, {"skipped", 0}}}}},
                                   {"interstitial", nlohmann::json::object()},
                                   {"banner", {{"shown", 1}, {"onScreen", false}}}};
  EXPECT_EQ(network->ReportSection(), expected);
}

TEST(LocalAdNetworkMode, ParsesTheFourModesOnly) {
  for (Mode m : {Mode::Fill, Mode::None, Mode::Fail, Mode::Skip}) {
    // Turning a mode into its name and back must give the same mode.
    EXPECT_EQ(LocalAdNetwork::ParseMode(LocalAdNetwork::ModeName(m)), m);
  }
  // Names are case sensitive, and anything unknown gives no value instead of a default.
  EXPECT_EQ(LocalAdNetwork::ParseMode("Fill"), std::nullopt);
  EXPECT_EQ(LocalAdNetwork::ParseMode(""), std::nullopt);
}

}  // namespace
}  // namespace engine::test
