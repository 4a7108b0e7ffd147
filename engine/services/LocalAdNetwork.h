#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameClock.h"
#include "engine/core/Object.h"
#include "engine/services/AdNetwork.h"

namespace engine {

class Engine;
class Font;
class GameObject;
class LocalAdScreens;
namespace ui {
class Text;
}

/// The desktop's ad network: it answers, shows and times ads the way a phone's network does
/// toward the game, with plain screens of its own instead of an advertiser's.
///
/// A rewarded video is a full-screen overlay above every canvas that takes every tap, with a
/// countdown on real time (game time may stand still) and a "Skip" button ("BtnAdSkip"); an
/// interstitial is the same kind of overlay with a "Close" button ("BtnAdClose") that comes
/// after kCloseAfterSeconds; the banner is a slim strip along the bottom of the screen that
/// lets taps through (nothing on the desktop would open an advertiser's page). Results are
/// delivered on a later frame, never inside the show call.
///
/// The screens live on a DontDestroyOnLoad object made when first needed. The network may
/// outlive its engine's objects (the game's facade holds it): it then shows nothing.
class LocalAdNetwork final : public AdNetwork {
 public:
  /// `Fill`: every kind filled, shown ads run to their end. `None`: nothing filled.
  /// `Fail`: every kind answers available, but a shown ad fails to play. `Skip`: filled, and
  /// the viewer closes each rewarded video after kSkipAfterSeconds.
  enum class Mode { Fill, None, Fail, Skip };
  /// Which kinds have an ad to show (a network can have videos and no interstitials).
  struct Fill {
    bool banner = true;
    bool interstitial = true;
    bool video = true;
  };
  /// Per placement: ads shown, watched to the end (an interstitial: closed by the viewer),
  /// and skipped (closed early, or failed to play).
  struct Counts {
    int shown = 0;
    int completed = 0;
    int skipped = 0;
  };
  using CountsByPlacement = std::map<std::string, Counts, std::less<>>;
  enum class Showing { Nothing, Video, Interstitial };

  static constexpr double kVideoSeconds = 5.0;
  static constexpr double kSkipAfterSeconds = 2.0;
  static constexpr double kCloseAfterSeconds = 1.0;
  /// Above every canvas of the game and the start-up error's (30000).
  static constexpr int kOverlayOrder = 32000;
  static constexpr int kBannerOrder = 29000;
  /// Canvas units on the 1080-wide reference: 50 pixels of a 540-wide screen, the height of a
  /// phone banner.
  static constexpr float kBannerHeight = 100.0f;

  /// `fontName` names the font asset of the screens' texts (looked up when first shown).
  LocalAdNetwork(Engine& engine, Mode mode, std::string fontName = "DejaVuSans");
  ~LocalAdNetwork() override;
  LocalAdNetwork(const LocalAdNetwork&) = delete;
  LocalAdNetwork& operator=(const LocalAdNetwork&) = delete;

  static std::optional<Mode> ParseMode(std::string_view text);
  static std::string_view ModeName(Mode mode);

  Mode mode() const { return mode_; }
  void SetFill(Fill fill) { fill_ = fill; }

  void Initialize() override;
  void ShowBanner(BannerPosition position, BannerType type) override;
  void HideBanner() override;
  bool IsBannerOnScreen() const override { return bannerOnScreen_; }
  bool IsInterstitialAvailable() const override;
  void ShowInterstitial(std::string_view placement, std::function<void()> onClosed) override;
  bool IsRewardedVideoAvailable() const override;
  void ShowRewardedVideo(std::string_view placement,
                         std::function<void(bool watched)> onFinished) override;

  Showing showing() const { return showing_; }
  const CountsByPlacement& rewarded() const { return rewarded_; }
  const CountsByPlacement& interstitials() const { return interstitials_; }
  int bannersShown() const { return bannersShown_; }
  /// The report's "ads" section: mode, rewarded and interstitial counts by placement, banners.
  nlohmann::json ReportSection() const;

 private:
  friend class LocalAdScreens;

  LocalAdScreens* Screens();
  double SecondsShown() const;
  /// Called by the screens every frame while an ad is up.
  void Tick();
  void SkipPressed();
  void ClosePressed();
  void EndVideo(bool watched);
  void EndInterstitial(bool closedByViewer);
  void Deliver(std::function<void()> callback);

  Engine& engine_;
  Mode mode_;
  Fill fill_;
  std::string fontName_;
  WeakRef<LocalAdScreens> screens_;

  Showing showing_ = Showing::Nothing;
  std::string placement_;
  GameClock::Nanos shownAt_ = 0;
  std::function<void(bool)> onVideoFinished_;
  std::function<void()> onInterstitialClosed_;
  bool bannerOnScreen_ = false;

  CountsByPlacement rewarded_;
  CountsByPlacement interstitials_;
  int bannersShown_ = 0;
};

/// The local network's screens: the ad overlay and the banner strip, each on a canvas of its
/// own, and the clock that ends what is shown.
class LocalAdScreens final : public Component {
 public:
  void Build(LocalAdNetwork& network, std::shared_ptr<Font> font);
  void ShowVideo();
  void ShowInterstitial();
  void HideOverlay();
  void SetBanner(bool shown);
  void Update() override;
  void OnDestroy() override;

 private:
  friend class LocalAdNetwork;

  void Refresh();

  LocalAdNetwork* network_ = nullptr;
  GameObject* overlay_ = nullptr;
  GameObject* banner_ = nullptr;
  GameObject* skip_ = nullptr;
  GameObject* close_ = nullptr;
  GameObject* countdownBox_ = nullptr;
  GameObject* adArt_ = nullptr;
  ui::Text* title_ = nullptr;
  ui::Text* countdown_ = nullptr;
  ui::Text* note_ = nullptr;
};

}  // namespace engine
