#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

namespace engine {
class Animator;
class GameObject;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace engine

namespace ZOLT::MARBLE {

/// The gold-pack confirmation popup: a pack button of the shop fills it with the pack's
/// contents and price, Buy hands the pack to the purchase controller (MMGameIAPSingleton),
/// which writes the outcome into the popup. The special offer sells once: once owned its
/// button does nothing.
///
/// Lives on the shop panel (the pack buttons are there); the popup is a child root.
/// Scene fields (all optional): "_anim" (popup animator, bool "AdsOff"), "_popUpBuyGold"
/// (popup root), "_btnOk", "_btnBuyGold" (objects; their Buttons are bound to _BtnOffPanel and
/// _Buy), "_imaDestroy", "_imaBoom", "_effectFireWord", "_numberGold", "_numberDestroy",
/// "_numberBoom", "_talkSomething", "_timesBoom", "_timesDestroy", "_txtTitle", and the pack
/// buttons "_btnSpecialOffer", "_btnPileOfGold", "_btnBagOfGold", "_btnSackOfGold",
/// "_btnBoxOfGold", "_btnTreasureOfGold", and "_btnClose" (bound to _BtnOffPanel).
class MMBuyGold final : public engine::Component {
 public:
  /// One real-money pack: its number (`_flagBuyGold`), title, whole-number price, contents
  /// and the event its button logs.
  struct GoldPack {
    int flag;
    const char* title;
    int price;
    int gold;
    int destroy;
    int boom;
    const char* event;
  };
  /// The pack numbered `flag` (1 to 6); null for any other number.
  static const GoldPack* Pack(int flag);

  static constexpr double kCloseDelay = 0.25;

  void Bind(engine::Fields& fields) override;
  void Awake() override;
  /// Hides the fireworks and hands the popup to the purchase controller.
  void OnEnable() override;

  void _BtnBuySpecialOfGold();
  void _BtnBuyPileOfGold();
  void _BtnBuyBagOfGold();
  void _BtnBuySackOfGold();
  void _BtnBuyBoxOfGold();
  void _BtnBuyTreasureOfGold();
  /// Starts the purchase of the pack in the popup; nothing for no pack or the owned offer.
  void _Buy();
  void _BtnOffPanel();

  engine::Animator* _anim = nullptr;
  engine::GameObject* _popUpBuyGold = nullptr;
  engine::GameObject* _btnOk = nullptr;
  engine::GameObject* _btnBuyGold = nullptr;
  engine::GameObject* _imaDestroy = nullptr;
  engine::GameObject* _imaBoom = nullptr;
  engine::GameObject* _effectFireWord = nullptr;
  engine::ui::Text* _numberGold = nullptr;
  engine::ui::Text* _numberDestroy = nullptr;
  engine::ui::Text* _numberBoom = nullptr;
  engine::ui::Text* _talkSomething = nullptr;
  engine::ui::Text* _timesBoom = nullptr;
  engine::ui::Text* _timesDestroy = nullptr;
  engine::ui::Text* _txtTitle = nullptr;
  std::int32_t _flagBuyGold = 0;

  engine::ui::Button* _btnSpecialOffer = nullptr;
  engine::ui::Button* _btnPileOfGold = nullptr;
  engine::ui::Button* _btnBagOfGold = nullptr;
  engine::ui::Button* _btnSackOfGold = nullptr;
  engine::ui::Button* _btnBoxOfGold = nullptr;
  engine::ui::Button* _btnTreasureOfGold = nullptr;
  engine::ui::Button* _btnClose = nullptr;

 private:
  void _OpenPack(int flag);
  void _OnPopup();
  void _ChangeNumberGoldDestroyBoom(int cost, int numberGold, int numberDestroy, int numberBoom);
  engine::Sequence _HideLater();
  engine::SequenceHandle _closing{*this};
};

}  // namespace ZOLT::MARBLE
