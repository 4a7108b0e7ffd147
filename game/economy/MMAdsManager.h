#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class AdNetwork;
}

namespace ZOLT::MARBLE {

/// The ads facade every screen goes through (banner, interstitial, rewarded video). It applies
/// the game's rules (removed ads, one interstitial a minute, game time stopped while an
/// interstitial shows, the rewarded-video result handed to every listening panel) and leaves
/// the showing to the ad network set with SetNetwork. Without a network every ad answers "not
/// available": banners never show, interstitials are skipped (their 60-second spacing is still
/// consumed) and rewarded videos do not start.
///
/// `placement` names the screen asking ("menu", "game", "restart", "gift", ...); the network
/// keeps it with its statistics.
class MMAdsManager final {
 public:
  MMAdsManager() = delete;

  /// The network the facade talks to (the program sets one before start-up; null for none).
  static void SetNetwork(std::shared_ptr<engine::AdNetwork> network);
  static engine::AdNetwork* Network();

  /// Initialises the ads layer; the start-up scene calls it once per run.
  static void Init();
  static bool IsInitialized();
  /// Shows the bottom banner unless ads are removed or one is already up.
  static void ShowBaner(std::string_view placement);
  static void HideBanner();
  /// Shows an interstitial when ads are not removed and the last request was 60 seconds or
  /// more ago (tag "DownLoadADS"); game time stands still until it closes, or until
  /// kInterstitialTimeLimit seconds of real time have passed without the network closing it
  /// (a close that comes later does nothing).
  static void ShowInterstitial(std::string_view placement);
  static constexpr double kInterstitialTimeLimit = 30.0;
  /// Shows a rewarded video when one is available; the result comes back through
  /// EventRewardVideoComplete.
  static void ShowRewardVideo(std::string_view placement);
  /// The placement of the last rewarded video shown (the one a result is about).
  static const std::string& RewardVideoPlacement();
  /// Whether a rewarded video can be shown now.
  static bool IsRewardVideoAvailable();

  /// Subscribers of the rewarded-video result: true when the video was watched to the end.
  /// Panels that offer a reward subscribe while enabled.
  using RewardVideoComplete = std::function<void(bool)>;
  /// Returns an id for RemoveEventRewardVideoComplete (0 for an empty handler).
  static int AddEventRewardVideoComplete(RewardVideoComplete handler);
  static void RemoveEventRewardVideoComplete(int id);
  /// Hands a finished video's result to every subscriber (the network's completion callback).
  static void _CompleteRewardMethod(bool value);
  /// The network's callback when an interstitial closes: game time runs again.
  static void _CompleteInterstitialMethod();
  /// The game time scale in force when the last interstitial started.
  static float _TimeScale();

  /// Whether an interstitial shown through the facade has not closed yet.
  static bool IsInterstitialOpen();

  /// Forgets the initialisation, the subscribers and the network (tests start clean).
  static void ResetInstanceForTests();

 private:
  static void _CloseInterstitial(int shown);
  static void _WatchInterstitial(int shown);
};

}  // namespace ZOLT::MARBLE
