/*
 * Runs the shop panel, which sells lives, Destroy items and Booms for gold. Opening it refills the
 * labels. A purchase checks its conditions, adds the item, takes the price and saves through _Pay,
 * then refreshes the labels it changed and shows two effects. Update polls the lives and the owned
 * offers on each call, while gold and item counts are rewritten only on opening and after a
 * purchase here.
 */
#include "game/economy/MMShopManager.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/core/tween/TransformTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/content/IOManager.h"
#include "game/data/MMDataManager.h"
#include "game/economy/MMChangeImaBuyItem.h"
#include "game/economy/MMGoldOfPlayer.h"
#include "game/menu/MMSound.h"
#include "game/services/MMFireBaseData.h"

namespace ZOLT::MARBLE {

namespace {
const engine::Color kOwnedGrey = engine::Color::Bytes(128, 128, 128);

void LogShop(const char* events, const char* action) {
  MMFireBaseData::LogEventAtPopup("SceneMenu", "PupShop", events, action, 1);
}

void PlayButtonSound() {
  MMSound::Play(MUSIC::BUTTON);
}

std::string LivesText(int lives) {
  return std::to_string(lives) + "/" + std::to_string(MMDataManager::kMaxLive);
}

void SetText(engine::ui::Text* label, std::string text) {
  if (label) label->SetText(std::move(text));
}
}  // namespace

void MMShopManager::Bind(engine::Fields& f) {
  f("_txtHeartCost", _txtHeartCost);
  f("_txtBoomCost", _txtBoomCost);
  f("_txtDestroyCost", _txtDestroyCost);
  f("_txtBoomUse", _txtBoomUse);
  f("_txtDestroyUse", _txtDestroyUse);
  f("_txtheartUse", _txtheartUse);
  f("_txtHeart", _txtHeart);
  f("_txtGold", _txtGold);
  f("_txtTalkPanel", _txtTalkPanel);
  f("_imaBtnRemove", _imaBtnRemove);
  f("_imaBtnReStore", _imaBtnReStore);
  f("_imaBtnSpecialOffer", _imaBtnSpecialOffer);
  f("_effectPlusItem", _effectPlusItem);
  f("_effectMinusGold", _effectMinusGold);
  f("_tfInstanMinusGold", _tfInstanMinusGold);
  f("_panelNotEnoughtGold", _panelNotEnoughtGold);
  f("_btnBuyHeart", _btnBuyHeart);
  f("_btnBuyDestroy", _btnBuyDestroy);
  f("_btnBuyBoom", _btnBuyBoom);
  f("_btnCloseShop", _btnCloseShop);
}

void MMShopManager::Awake() {
  // Greys owned offers before the first Update, which repeats the check.
  _GreyOwned();
  _talkFullHearst = "Lives are full!";
  _talkPanelNotEunoughtGold = "Not enought gold!";
  if (_btnBuyHeart) _btnBuyHeart->onClick().AddListener([this] { _BuyHeart(); });
  if (_btnBuyDestroy) _btnBuyDestroy->onClick().AddListener([this] { _BuyDestroy(); });
  if (_btnBuyBoom) _btnBuyBoom->onClick().AddListener([this] { _BuyBoom(); });
  if (_btnCloseShop) _btnCloseShop->onClick().AddListener([this] { _CloseShop(); });
}

// Deactivating the object is the whole close; the next activation runs OnEnable, which refills the
// labels.
void MMShopManager::_CloseShop() {
  PlayButtonSound();
  gameObject().SetActive(false);
}

void MMShopManager::OnEnable() {
  _DefaultOnShop();
}

void MMShopManager::Update() {
  _GreyOwned();
  _UpdateHeartText();
}

// Only ever tints towards grey and never back, so an offer counts as owned for good. Owning the
// ads removal greys both its buy and its restore button; the special offer has its own flag.
void MMShopManager::_GreyOwned() {
  const MMDataManager& data = MMDataManager::Instance();
  if (data.IsRemoveAds()) {
    if (_imaBtnRemove) _imaBtnRemove->SetColor(kOwnedGrey);
    if (_imaBtnReStore) _imaBtnReStore->SetColor(kOwnedGrey);
  }
  if (data.IsOneSpecialOffer() && _imaBtnSpecialOffer) _imaBtnSpecialOffer->SetColor(kOwnedGrey);
}

void MMShopManager::_DefaultOnShop() {
  MMDataManager& data = MMDataManager::Instance();
  SetText(_txtHeartCost, std::to_string(kHeartPrice));
  SetText(_txtBoomCost, std::to_string(kBoomPrice));
  SetText(_txtDestroyCost, std::to_string(kDestroyPrice));
  // No real count of lives is -1, so the call below is sure to write both labels even if the
  // number hasn't changed since the last opening.
  _TempHeartValue = -1;
  _UpdateHeartText();
  _ShowGold();
  SetText(_txtBoomUse, ItemCountText(data.TimesBoom()));
  SetText(_txtDestroyUse, ItemCountText(data.TimesDestroy()));
}

// Called from Update, so the last shown value is kept to avoid rebuilding the texts each time.
// With 3 shown and 3 stored it returns at once; with 4 stored both labels are rewritten.
void MMShopManager::_UpdateHeartText() {
  const int lives = MMDataManager::Instance().Live();
  if (lives == _TempHeartValue) return;
  SetText(_txtheartUse, LivesText(lives));
  SetText(_txtHeart, LivesText(lives));
  _TempHeartValue = lives;
}

void MMShopManager::_ShowGold() {
  SetText(_txtGold, MMGoldOfPlayer::FormatGold(MMDataManager::Instance().Gold()));
}

// Pads single digits to two places: 7 gives "You have: 07" and 12 gives "You have: 12". A negative
// count gets no padding, so its sign isn't preceded by a zero.
std::string MMShopManager::ItemCountText(int count) {
  const std::string digits = std::to_string(count);
  return (count >= 0 && count <= 9 ? "You have: 0" : "You have: ") + digits;
}

// Doesn't check the balance; the caller must have done so. The caller also adds the item first, so
// that the save comes after both halves of the trade.
void MMShopManager::_Pay(int price) {
  MMDataManager& data = MMDataManager::Instance();
  data.AddGold(-static_cast<std::int64_t>(price));
  CORE::IOManager::Instance().SaveAll();
}

void MMShopManager::_BuyHeart() {
  PlayButtonSound();
  MMDataManager& data = MMDataManager::Instance();
  // Tested before the gold, so a player with full lives and too little gold is told about the
  // lives.
  if (data.Live() >= MMDataManager::kMaxLive) {
    _ShowNotice(_talkFullHearst);
    LogShop("LivesFull", "ShowPup");
    return;
  }
  // Strictly less: a balance equal to the price is enough and leaves 0 gold.
  if (data.Gold() < kHeartPrice) {
    LogShop("BtnBLiveNotS", "ClickBtn");
    _NotEnoughtGold();
    return;
  }
  data.Live(data.Live() + 1);
  _Pay(kHeartPrice);
  _UpdateHeartText();
  _ShowGold();
  _InsImaItem(BuyItem::BuyHeart);
  _InsTxtMinusGold(kHeartPrice);
  LogShop("BtnBLivesS", "ClickBtn");
}

// Follows the same order as _BuyHeart but has no upper limit on the count, so gold is the only
// condition.
void MMShopManager::_BuyDestroy() {
  PlayButtonSound();
  MMDataManager& data = MMDataManager::Instance();
  if (data.Gold() < kDestroyPrice) {
    // A refused tap logs two events: this one for the button, then the one for the notice in
    // _NotEnoughtGold.
    LogShop("BtnBDtyNotS", "ClickBtn");
    _NotEnoughtGold();
    return;
  }
  data.TimesDestroy(data.TimesDestroy() + 1);
  _Pay(kDestroyPrice);
  SetText(_txtDestroyUse, ItemCountText(data.TimesDestroy()));
  _ShowGold();
  _InsImaItem(BuyItem::BuyDestroy);
  _InsTxtMinusGold(kDestroyPrice);
  LogShop("BtnBDtyS", "ClickBtn");
}

void MMShopManager::_BuyBoom() {
  PlayButtonSound();
  MMDataManager& data = MMDataManager::Instance();
  if (data.Gold() < kBoomPrice) {
    LogShop("BtnBBmNotS", "ClickBtn");
    _NotEnoughtGold();
    return;
  }
  data.TimesBoom(data.TimesBoom() + 1);
  _Pay(kBoomPrice);
  // The count is read back from the data manager, so the label shows what is stored.
  SetText(_txtBoomUse, ItemCountText(data.TimesBoom()));
  _ShowGold();
  _InsImaItem(BuyItem::BuyBoom);
  _InsTxtMinusGold(kBoomPrice);
  LogShop("BtnBBmSu", "ClickBtn");
}

void MMShopManager::_NotEnoughtGold() {
  LogShop("ShowNotGold", "ShowPup");
  _ShowNotice(_talkPanelNotEunoughtGold);
}

// Both notices, full lives and missing gold, use the same panel, so the text is set before it is
// shown.
void MMShopManager::_ShowNotice(const std::string& text) {
  SetText(_txtTalkPanel, text);
  if (_panelNotEnoughtGold) _panelNotEnoughtGold->SetActive(true);
  StartSequence(_HideNoticeLater());
}

engine::Sequence MMShopManager::_HideNoticeLater() {
  co_await engine::WaitRealtime(kNoticeSeconds);
  if (_panelNotEnoughtGold) _panelNotEnoughtGold->SetActive(false);
}

// Shows the price as a label that rises from its anchor and is then destroyed. Without the
// template or the anchor the purchase still stands and just lacks this effect.
void MMShopManager::_InsTxtMinusGold(int cost) {
  if (!_effectMinusGold || !_tfInstanMinusGold) return;
  engine::GameObject* label = engine().Instantiate(*_effectMinusGold, _tfInstanMinusGold);
  if (!label) return;
  if (auto* text = label->GetComponentInChildren<engine::ui::Text>(true)) {
    text->SetText("-" + std::to_string(cost));
  }
  engine::Transform& t = label->transform();
  // Up follows this panel's rotation. On an unrotated panel it is (0, 1, 0), so the label's target
  // is its local position raised by kMinusGoldRise in y.
  const engine::Vec3 up = transform().rotation() * engine::Vec3{0.0f, 1.0f, 0.0f};
  engine::LocalMoveTo(engine().tweens(), t, t.localPosition() + up * kMinusGoldRise,
                      kMinusGoldRiseSeconds);
  // The lifetime must not be shorter than kMinusGoldRiseSeconds, or the label would vanish while
  // still rising.
  engine().Destroy(*label, kMinusGoldLifetime);
}

// Creates the effect under this panel and lets its MMChangeImaBuyItem adapt it to the item bought.
// A template without that component still appears, just as it was made. A new BuyItem value needs
// its own case here.
void MMShopManager::_InsImaItem(BuyItem buyItem) {
  if (!_effectPlusItem) return;
  engine::GameObject* item = engine().Instantiate(*_effectPlusItem, &transform());
  if (!item) return;
  auto* change = item->GetComponent<MMChangeImaBuyItem>();
  if (!change) return;
  switch (buyItem) {
    case BuyItem::BuyHeart:
      change->_BuyHeart();
      break;
    case BuyItem::BuyDestroy:
      change->_BuyDestroy();
      break;
    case BuyItem::BuyBoom:
      change->_BuyBoom();
      break;
  }
}

}  // namespace ZOLT::MARBLE
