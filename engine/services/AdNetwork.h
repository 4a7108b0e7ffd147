#pragma once

#include <functional>
#include <string_view>

namespace engine {

/// An ad network as the game meets it (a phone's mediation package, or the local layer that
/// stands in for one on the desktop). Every call is made on the main thread and every
/// callback arrives on it, at a later frame.
class AdNetwork {
 public:
  enum class BannerPosition { Top, Bottom };
  enum class BannerType { Standard, Smart };

  virtual ~AdNetwork() = default;

  virtual void Initialize() = 0;

  virtual void ShowBanner(BannerPosition position, BannerType type) = 0;
  virtual void HideBanner() = 0;
  virtual bool IsBannerOnScreen() const = 0;

  virtual bool IsInterstitialAvailable() const = 0;
  /// `onClosed` runs once when the interstitial is gone. `placement` names where the game
  /// asked (for the network's statistics).
  virtual void ShowInterstitial(std::string_view placement, std::function<void()> onClosed) = 0;

  virtual bool IsRewardedVideoAvailable() const = 0;
  /// `onFinished(true)` once when the video was watched to the end, `(false)` when it was
  /// skipped, closed early or failed to play.
  virtual void ShowRewardedVideo(std::string_view placement,
                                 std::function<void(bool watched)> onFinished) = 0;
};

}  // namespace engine
