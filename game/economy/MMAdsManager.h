#pragma once

#include <functional>

namespace ZOLT::MARBLE {

/// The ads facade every screen goes through (banner, interstitial, rewarded video).
///
/// No ad network is wired in yet: every ad answers "not available", so banners never show,
/// interstitials are skipped (their 60-second spacing is still consumed, as with a real
/// network that has nothing loaded) and rewarded videos do not start. The ad network layer
/// arrives with the economy work.
class MMAdsManager final {
 public:
  MMAdsManager() = delete;

  /// Initialises the ads layer; the start-up scene calls it once per run.
  static void Init();
  static bool IsInitialized();
  /// Shows the bottom banner unless ads are removed or one is already up.
  static void ShowBaner();
  static void HideBanner();
  /// Shows an interstitial when ads are not removed and the last request was 60 seconds or
  /// more ago (tag "DownLoadADS").
  static void ShowInterstitial();
  /// Shows a rewarded video when one is available; the result comes back through
  /// EventRewardVideoComplete.
  static void ShowRewardVideo();
  /// Whether a rewarded video can be shown now (never, without an ad network).
  static bool IsRewardVideoAvailable();

  /// Subscribers of the rewarded-video result: true when the video was watched to the end.
  /// Panels that offer a reward subscribe while enabled.
  using RewardVideoComplete = std::function<void(bool)>;
  /// Returns an id for RemoveEventRewardVideoComplete (0 for an empty handler).
  static int AddEventRewardVideoComplete(RewardVideoComplete handler);
  static void RemoveEventRewardVideoComplete(int id);
  /// Hands a finished video's result to every subscriber (the ad layer's completion callback).
  static void _CompleteRewardMethod(bool value);

  /// Forgets the initialisation and the subscribers (tests start clean).
  static void ResetInstanceForTests();
};

}  // namespace ZOLT::MARBLE
