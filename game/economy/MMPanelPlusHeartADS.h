#pragma once

#include <string>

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

/// The refill panel: a life for a rewarded video. Three states: the offer (Watch, or Back
/// when lives are full), no ad (Back only) and the result (Claim after a finished video, Back
/// after an unfinished one). It always leaves through the closing animation ("OffAds" on the
/// panel body's animator), its root hidden kCloseDelay real seconds later.
///
/// A close button ("BtnClose") shows in every state and leaves like Back, so the panel never
/// holds the player when no video can be watched.
///
/// Only an enabled panel hears the ads layer's video results.
///
/// Scene fields (all optional): "_panelAdsPlusHeart" (root), "_plusHeart" (unused),
/// "_imaHeart", "_Panel" (animated body), "_BackGroundBlack", "_btnBack", "_btnClaim",
/// "_btnWacth", "_btnClose" (objects whose Buttons are bound to _EndPanel, _BTNClaim,
/// _BtnPlusHeart, _EndPanel),
/// "_titlePanel", "_titleTalk", "_timeToPlay" (lives label), "_txtPlusHeart".
class MMPanelPlusHeartADS final : public engine::Component {
 public:
  static constexpr double kCloseDelay = 0.3;

  void Bind(engine::Fields& fields) override;
  /// Sets the panel's texts and binds its buttons.
  void Awake() override;
  /// Opens in the offer state and starts hearing video results.
  void OnEnable() override;
  void OnDisable() override;

  void _BeginPanel();
  /// Watch: shows a rewarded video when one is available, else the no-ad state.
  void _BtnPlusHeart();
  void _BTNClaim();
  /// Back.
  void _EndPanel();
  /// A video result: true (watched to the end) grants a life (at most 5).
  void _WatchAdsComplete(bool value);

  engine::GameObject* _panelAdsPlusHeart = nullptr;
  engine::GameObject* _plusHeart = nullptr;
  engine::GameObject* _imaHeart = nullptr;
  engine::GameObject* _Panel = nullptr;
  engine::GameObject* _BackGroundBlack = nullptr;
  engine::GameObject* _btnBack = nullptr;
  engine::GameObject* _btnClaim = nullptr;
  engine::GameObject* _btnWacth = nullptr;
  engine::GameObject* _btnClose = nullptr;
  engine::ui::Text* _titlePanel = nullptr;
  engine::ui::Text* _titleTalk = nullptr;
  engine::ui::Text* _timeToPlay = nullptr;
  engine::ui::Text* _txtPlusHeart = nullptr;

  std::string _beginAds;
  std::string _succesAds;
  std::string _talkWacthAds;
  std::string _talkNotComplete;
  std::string _talkComplete;
  std::string _talkNotGotAds;
  std::string _talkFullHeart;

 private:
  void _Close();
  engine::Sequence _HideLater();
  void _SetTexts(const std::string& title, const std::string& talk, const std::string& plus);
  engine::Animator* _PanelAnimator() const;

  int _rewardSubscription = 0;
};

}  // namespace ZOLT::MARBLE
