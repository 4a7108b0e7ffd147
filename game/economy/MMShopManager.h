#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"
#include "game/economy/BuyItem.h"

namespace engine {
class GameObject;
class Template;
class Transform;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace ZOLT::MARBLE {

/// The shop panel: a life, a Destroy or a Boom item for gold. A purchase takes the gold,
/// grants the item, flushes the player data to disk and shows the picture flying up and the
/// gold taken; too little gold, or a heart at full lives, shows a notice for 2 seconds and
/// changes nothing.
///
/// Scene fields (all optional): "_txtHeartCost", "_txtBoomCost", "_txtDestroyCost" (prices),
/// "_txtBoomUse", "_txtDestroyUse" (item counts), "_txtheartUse", "_txtHeart" (lives),
/// "_txtGold", "_txtTalkPanel" (notice message), "_imaBtnRemove", "_imaBtnReStore",
/// "_imaBtnSpecialOffer" (images greyed when owned), "_effectPlusItem" (template with an
/// MMChangeImaBuyItem), "_effectMinusGold" (template with a Text), "_tfInstanMinusGold"
/// (where the gold taken shows; the label is made under it, inside the shop),
/// "_panelNotEnoughtGold" (notice), "_btnBuyHeart", "_btnBuyDestroy", "_btnBuyBoom" (bound
/// to the three purchases), "_btnCloseShop" (bound to _CloseShop).
class MMShopManager final : public engine::Component {
 public:
  static constexpr int kHeartPrice = 1000;
  static constexpr int kDestroyPrice = 1000;
  static constexpr int kBoomPrice = 2000;
  static constexpr double kNoticeSeconds = 2.0;
  /// The gold-taken label rises this far (canvas units) over kMinusGoldRiseSeconds and is
  /// gone kMinusGoldLifetime seconds after it appears.
  static constexpr float kMinusGoldRise = 60.0f;
  static constexpr double kMinusGoldRiseSeconds = 0.5;
  static constexpr double kMinusGoldLifetime = 0.75;

  void Bind(engine::Fields& fields) override;
  /// Greys owned purchases, sets the notice texts and binds the buy buttons.
  void Awake() override;
  /// Each opening shows the prices, lives, gold and item counts as they stand.
  void OnEnable() override;
  void Update() override;

  void _BuyHeart();
  void _BuyDestroy();
  void _BuyBoom();

  /// Hides the shop panel (this object).
  void _CloseShop();

  void _DefaultOnShop();
  /// Lives labels, when the lives differ from the last shown.
  void _UpdateHeartText();
  /// Shows "Not enought gold!" for 2 seconds.
  void _NotEnoughtGold();
  void _InsTxtMinusGold(int cost);
  void _InsImaItem(BuyItem buyItem);

  /// "You have: " and the count, a single digit padded to two ("You have: 07").
  static std::string ItemCountText(int count);

  engine::ui::Text* _txtHeartCost = nullptr;
  engine::ui::Text* _txtBoomCost = nullptr;
  engine::ui::Text* _txtDestroyCost = nullptr;
  engine::ui::Text* _txtBoomUse = nullptr;
  engine::ui::Text* _txtDestroyUse = nullptr;
  engine::ui::Text* _txtheartUse = nullptr;
  engine::ui::Text* _txtHeart = nullptr;
  engine::ui::Text* _txtGold = nullptr;
  engine::ui::Text* _txtTalkPanel = nullptr;
  engine::ui::Image* _imaBtnRemove = nullptr;
  engine::ui::Image* _imaBtnReStore = nullptr;
  engine::ui::Image* _imaBtnSpecialOffer = nullptr;
  const engine::Template* _effectPlusItem = nullptr;
  const engine::Template* _effectMinusGold = nullptr;
  engine::Transform* _tfInstanMinusGold = nullptr;
  std::string _talkPanelNotEunoughtGold;
  std::string _talkFullHearst;
  engine::GameObject* _panelNotEnoughtGold = nullptr;
  engine::ui::Button* _btnBuyHeart = nullptr;
  engine::ui::Button* _btnBuyDestroy = nullptr;
  engine::ui::Button* _btnBuyBoom = nullptr;
  engine::ui::Button* _btnCloseShop = nullptr;

  /// Shows the player's gold again (after a purchase added to it).
  void _ShowGold();

 private:
  void _GreyOwned();
  void _ShowNotice(const std::string& text);
  engine::Sequence _HideNoticeLater();
  /// Takes `price` and flushes, so the purchase survives the process ending.
  static void _Pay(int price);

  std::int32_t _TempHeartValue = -1;
};

}  // namespace ZOLT::MARBLE
