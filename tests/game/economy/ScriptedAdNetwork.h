#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/services/AdNetwork.h"

namespace ZOLT::MARBLE::test {

/// An ad network whose answers the test sets, and whose shown ads end when the test says.
/// Rules of the game's ads facade are tested against it; the desktop's local network has
/// tests of its own.
class ScriptedAdNetwork final : public engine::AdNetwork {
 public:
  bool interstitialAvailable = true;
  bool videoAvailable = true;

  int bannersShown = 0;
  int interstitialsShown = 0;
  int videosShown = 0;
  std::string lastPlacement;

  void Initialize() override { ++initialized; }
  void ShowBanner(BannerPosition, BannerType) override {
    bannerOnScreen = true;
    ++bannersShown;
  }
  void HideBanner() override { bannerOnScreen = false; }
  bool IsBannerOnScreen() const override { return bannerOnScreen; }

  bool IsInterstitialAvailable() const override { return interstitialAvailable; }
  void ShowInterstitial(std::string_view placement, std::function<void()> onClosed) override {
    ++interstitialsShown;
    lastPlacement = placement;
    closeInterstitial_ = std::move(onClosed);
  }
  bool IsRewardedVideoAvailable() const override { return videoAvailable; }
  void ShowRewardedVideo(std::string_view placement,
                         std::function<void(bool)> onFinished) override {
    ++videosShown;
    lastPlacement = placement;
    finishVideo_ = std::move(onFinished);
  }

  /// Ends the video on screen: watched to the end or not.
  void FinishVideo(bool watched) {
    if (auto done = std::exchange(finishVideo_, nullptr)) done(watched);
  }
  void CloseInterstitial() {
    if (auto done = std::exchange(closeInterstitial_, nullptr)) done();
  }

  int initialized = 0;
  bool bannerOnScreen = false;

 private:
  std::function<void(bool)> finishVideo_;
  std::function<void()> closeInterstitial_;
};

}  // namespace ZOLT::MARBLE::test
