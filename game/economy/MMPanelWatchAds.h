#pragma once

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

namespace engine {
class Animator;
class GameObject;
namespace ui {
class Text;
}
}  // namespace engine

namespace ZOLT::MARBLE {

class MMSpinController;

/// One more lucky spin for a rewarded video: a finished video leaves a spin waiting on the
/// panel (and a new wheel); an unfinished one says so. Only an enabled panel hears video
/// results.
///
/// Scene fields: "_btnWatchAds", "_btnWatchComplete", "_btnWatchNotComplete" (button
/// objects), "_panelWatchAds" (root), "_txtTalkAds", "_animAds" (bool "AdsOff" closes),
/// "_spinControler", and "_btnClose" (a way out before watching).
class MMPanelWatchAds final : public engine::Component {
 public:
  static constexpr double kCloseDelay = 0.25;
  static constexpr const char* kTalkWatch =
      "Just watch one Ads video and you will get one more SPIN.";
  static constexpr const char* kTalkNotComplete = "Watch video Ads not complete!";

  void Bind(engine::Fields& fields) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  void _BtnWatchAds();
  void _BtnOffPanelWatchAds();
  void _WatchAdsComplete(bool value);

  engine::GameObject* _btnWatchAds = nullptr;
  engine::GameObject* _btnWatchComplete = nullptr;
  engine::GameObject* _btnWatchNotComplete = nullptr;
  engine::GameObject* _panelWatchAds = nullptr;
  engine::ui::Text* _txtTalkAds = nullptr;
  engine::Animator* _animAds = nullptr;
  MMSpinController* _spinControler = nullptr;

 private:
  void _BeginPanel();
  engine::Sequence _HideLater();

  engine::GameObject* _btnClose = nullptr;
  int _rewardSubscription = 0;
};

}  // namespace ZOLT::MARBLE
