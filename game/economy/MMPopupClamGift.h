#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Sequence.h"
#include "engine/core/SequenceHandle.h"
#include "game/economy/MMRewards.h"

namespace engine {
class Animator;
class GameObject;
class Sprite;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace ZOLT::MARBLE {

/// The gift popup after a won level. The result screen opens it with the level and the box the
/// player picked (_MoveData): that box opens on a random prize, granted at once. For five
/// seconds a tap on one of the two other boxes offers a rewarded video ("gift"); after a
/// finished video one more box opens on a second prize. Then the popup closes and brings the
/// result screen's buttons back. Without a video to show, the two other boxes are greyed from
/// the start; after a video not watched to the end every box is greyed and the countdown stays
/// stopped, so the close button is the way out.
///
/// Box animators' bool parameters: "Open" (the picked box), "Receive" (the box opened after a
/// video; over within kReceiveSeconds), "Ads" (a box behind a video), "Ide" (greyed, no
/// reaction). "BGADS" plays the offer panel's closing, "Off" the popup's; both are over
/// within kCloseSeconds.
///
/// Scene fields: "_panelADS" (offer panel), "_btnADS" (its watch button), "_btnEndPanelADS"
/// (its close button), "_btnBackPopUpClam" (the popup's close button), "_lblBtn" (shown again
/// when the popup closes), "_popupClamGift" (the popup root), "_textGift" (prize amount; its
/// parent's image, when there is one, is the plate behind it), "_heart", "_destroy", "_boom",
/// "_gold" (counter labels), "_txtTimeOff" (countdown), "_ima" (prize picture), "_imaheart",
/// "_imadestroy", "_imaBoom", "_imaGold" (prize sprites), "_imaOpen", "_imaAds" (badge
/// sprites), "_use1".."_use3" (the boxes' badges), "_gift1".."_gift3" (the boxes' animators,
/// on objects whose Buttons are bound to the box taps), "_animads", "_animPopUpClamGift".
class MMPopupClamGift final : public engine::Component {
 public:
  /// Seconds of the countdown.
  static constexpr int kOffSeconds = 5;
  /// Seconds a box opened after a video takes before its prize shows.
  static constexpr double kReceiveSeconds = 1.1;
  /// Seconds a closing animation takes before its panel hides.
  static constexpr double kCloseSeconds = 0.3;
  /// Gold weights are whole fifths: 5 (1.0) on classic levels, 6 (1.2) on adventure levels,
  /// plus one for every 50 levels.
  static constexpr int kWeightDivisor = 5;

  /// What one draw gives.
  struct Prize {
    MMRewards::Kind kind = MMRewards::Kind::Gold;
    int amount = 0;
    /// For gold: the table's amount before the weight.
    int goldBase = 0;
  };
  /// The prize of draw `d` (1..50) on level index `levelIndex` for a player with `lives`.
  static Prize PrizeOf(int d, int levelIndex, bool adventure, int lives);
  /// The gold weight in fifths (see kWeightDivisor).
  static int GoldWeight(int levelIndex, bool adventure);

  void Bind(engine::Fields& fields) override;
  /// Binds the buttons.
  void Awake() override;
  /// Starts every showing afresh and starts hearing video results.
  void OnEnable() override;
  void OnDisable() override;

  /// The result screen's call once the popup shows: `levelCurrent` is the level index,
  /// `isBtn` the box picked (1..3).
  void _MoveData(int levelCurrent, int isBtn);
  void _PanelGiftForPlayerBtn1() { _PanelGiftForPlayer(1); }
  void _PanelGiftForPlayerBtn2() { _PanelGiftForPlayer(2); }
  void _PanelGiftForPlayerBtn3() { _PanelGiftForPlayer(3); }
  /// The offer's watch button.
  void _BtnADS();
  /// The offer's close button: the countdown starts again from the top.
  void _BtnEndPanelADS();
  /// A watch button outside the offer: sound and video.
  void _WatchADS();
  /// Closes the popup (the close button, or the end of the countdown).
  void _OfPopupClamGift();
  /// Draws a prize (d = 1..50), shows and grants it, then starts the countdown.
  void _Grift();
  /// The same for a given draw.
  void _Grift(int d);

  engine::GameObject* _panelADS = nullptr;
  engine::GameObject* _btnADS = nullptr;
  engine::GameObject* _btnBackPopUpClam = nullptr;
  engine::GameObject* _lblBtn = nullptr;
  engine::GameObject* _popupClamGift = nullptr;
  engine::ui::Text* _textGift = nullptr;
  engine::ui::Text* _heart = nullptr;
  engine::ui::Text* _destroy = nullptr;
  engine::ui::Text* _boom = nullptr;
  engine::ui::Text* _gold = nullptr;
  engine::ui::Text* _txtTimeOff = nullptr;
  engine::ui::Image* _ima = nullptr;
  std::shared_ptr<engine::Sprite> _imaheart;
  std::shared_ptr<engine::Sprite> _imadestroy;
  std::shared_ptr<engine::Sprite> _imaBoom;
  std::shared_ptr<engine::Sprite> _imaGold;
  std::shared_ptr<engine::Sprite> _imaOpen;
  std::shared_ptr<engine::Sprite> _imaAds;
  engine::ui::Image* _use1 = nullptr;
  engine::ui::Image* _use2 = nullptr;
  engine::ui::Image* _use3 = nullptr;
  engine::Animator* _gift1 = nullptr;
  engine::Animator* _gift2 = nullptr;
  engine::Animator* _gift3 = nullptr;
  bool _getRewardGift = false;
  bool _flagCanGetGift = false;
  engine::Animator* _animads = nullptr;
  bool _flagUse1 = true;
  bool _flagUse2 = true;
  bool _flagUse3 = true;
  std::int32_t _levelCurent = 0;
  std::int32_t _isbtn = 0;
  engine::Animator* _animPopUpClamGift = nullptr;
  engine::SequenceHandle b{*this};

  engine::GameObject* _btnEndPanelADS = nullptr;

  /// Badge tint of a box that can no longer be opened.
  static constexpr engine::Color kGreyBadge{0.45f, 0.45f, 0.45f, 1.0f};

 private:
  void _PanelGiftForPlayer(int k);
  void _ControllBoxGift();
  void _LockGiftReceive();
  void _PlusGold(int numberPlusGold, int weightNumber, engine::ui::Image* ima);
  void _ShowPanelAds();
  void _WatchAdsComplete(bool value);
  void _RewardAds(int _isBtnGotGift);
  void _OffAllGiftNotCompleteAds();
  void _OffAllGift();
  void _OnImaGift();
  void _OffImaGift();
  engine::Sequence _WaitimeOffPanel();
  engine::Sequence _WaiAnimationReceiveGiftAds(int _isBtnGotGift);
  engine::Sequence _WaitAnimationPanelAds();
  engine::Sequence _WaitAnimationPopupClamGift();

  void _ShowPrize(const std::shared_ptr<engine::Sprite>& picture, const std::string& text,
                  engine::Color color);
  void _RefreshCounters();
  engine::Animator* _Box(int k) const;
  engine::ui::Image* _Badge(int k) const;
  bool& _FlagUse(int k);

  int _rewardSubscription = 0;
};

}  // namespace ZOLT::MARBLE
