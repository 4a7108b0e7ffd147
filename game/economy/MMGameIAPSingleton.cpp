/*
 * Carries real-money purchases from a button press to the store and back to the player's data and
 * the open popup. Instance() creates the controller and connects it to the store, whose product
 * report fills the owned lists and the remove-ads flag. A purchase marks itself as under way,
 * calls the store and ends in an answer method that saves the result, updates the popup, logs an
 * event and clears the mark. Gold packs and remove-ads share this pattern and block each other
 * through PurchaseUnderWay(). Popup parts are held weakly, so an answer may arrive after its popup
 * is gone.
 */
#include "game/economy/MMGameIAPSingleton.h"

#include <array>
#include <memory>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/data/MMDataManager.h"
#include "game/economy/MMAdsManager.h"
#include "game/economy/MMBuyGold.h"
#include "game/economy/MMRewards.h"
#include "game/economy/MMShopManager.h"
#include "game/services/MMFireBaseData.h"

namespace ZOLT::MARBLE {

namespace {

using Outcome = engine::Store::Outcome;
using ProductType = engine::Store::ProductType;

// Store callbacks look here rather than through Instance(), so an answer that comes after a reset
// is dropped instead of creating a new controller.
std::unique_ptr<MMGameIAPSingleton>& Holder() {
  static std::unique_ptr<MMGameIAPSingleton> instance;
  return instance;
}

// Kept apart from the controller, so ResetInstanceForTests leaves the store in place for the next
// instance.
std::shared_ptr<engine::Store>& StoreHolder() {
  static std::shared_ptr<engine::Store> store;
  return store;
}

// Indexed by the value of ShopProductNames, so the order must match the enum: entry 3 is
// "BagOfGold" because BagOfGold is 3. The strings are also the names sent to the store and
// expected back in its answers.
constexpr std::array<const char*, 7> kNames = {"RemoveAds",     "SpecialOffer", "PileOfGold",
                                               "BagOfGold",     "SackOfGold",   "BoxOfGold",
                                               "TreasureOfGold"};

// Does nothing when the reference was never set or its object has since been destroyed, so callers
// need no checks of their own.
void SetShown(const engine::WeakRef<engine::GameObject>& obj, bool shown) {
  if (engine::GameObject* o = obj.get()) o->SetActive(shown);
}

void SetText(const engine::WeakRef<engine::ui::Text>& label, const std::string& text) {
  if (engine::ui::Text* t = label.get()) t->SetText(text);
}

const char* OutcomeName(Outcome status) {
  return status == Outcome::Success ? "Success" : "Fail";
}

}  // namespace

// Has to come before the first Instance() call for the product report to be fetched, since
// connecting happens once, at creation. Purchases and restores look the store up again at each
// press.
void MMGameIAPSingleton::SetStore(std::shared_ptr<engine::Store> store) {
  StoreHolder() = std::move(store);
}

engine::Store* MMGameIAPSingleton::Store() {
  return StoreHolder().get();
}

const char* MMGameIAPSingleton::Name(ShopProductNames product) {
  return kNames[static_cast<std::size_t>(product)];
}

// Exact, case-sensitive match. On false, out keeps its old value, so callers must test the result
// before using it.
bool MMGameIAPSingleton::FromName(const std::string& name, ShopProductNames& out) {
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    if (name == kNames[i]) {
      out = static_cast<ShopProductNames>(i);
      return true;
    }
  }
  return false;
}

MMGameIAPSingleton& MMGameIAPSingleton::Instance() {
  std::unique_ptr<MMGameIAPSingleton>& holder = Holder();
  if (!holder) {
    // The holder is filled before connecting because a store may answer from inside Initialize,
    // and the callback finds the controller through Holder(). Connecting first would lose such an
    // answer.
    holder.reset(new MMGameIAPSingleton());
    holder->_Initialize(false);
  }
  return *holder;
}

void MMGameIAPSingleton::ResetInstanceForTests() {
  Holder().reset();
}

void MMGameIAPSingleton::_Initialize(bool secondTry) {
  engine::Store* store = Store();
  if (store == nullptr) return;
  // A second attempt follows only a failed first one, and only once.
  store->Initialize([secondTry](Outcome status, const std::string& message,
                                const std::vector<engine::Store::Product>& products) {
    std::unique_ptr<MMGameIAPSingleton>& holder = Holder();
    if (!holder) return;
    holder->InitializeResult(status, message, products);
    if (status != Outcome::Success && !secondTry) holder->_Initialize(true);
  });
}

void MMGameIAPSingleton::InitializeResult(Outcome status, const std::string& message,
                                          const std::vector<engine::Store::Product>& shopProducts) {
  // Cleared before the status is checked, so a failed attempt leaves both lists empty and a
  // repeated report does not add entries twice.
  _nonConsumable.clear();
  _consumable.clear();
  if (status == Outcome::Success) {
    for (const engine::Store::Product& product : shopProducts) {
      engine::log::Info("[Shop Product]: {} - {}", product.name, product.owned);
      // Written in both directions: a report that RemoveAds is not owned also turns the saved flag
      // off.
      if (product.name == "RemoveAds") MMDataManager::Instance().IsRemoveAds(product.owned);
      ShopProductNames name;
      if (!FromName(product.name, name)) continue;
      if (product.type == ProductType::Consumable) {
        _consumable.push_back({name, product.owned});
      } else if (product.type == ProductType::NonConsumable) {
        _nonConsumable.push_back({name, product.owned});
      }
      engine::log::Info("ShopProducts Type {} -- {}", engine::ToString(product.type),
                        product.owned);
    }
  }
  engine::log::Debug("Init status: {} message {}", OutcomeName(status), message);
}

// ---- the popups' parts

void MMGameIAPSingleton::InitUISceen(const std::vector<engine::GameObject*>& lsButton,
                                     engine::GameObject* popupShop,
                                     engine::ui::Text* txtDescription) {
  // With too few buttons nothing is stored, so the parts from an earlier call stay in use, the
  // popup root and message included.
  if (lsButton.size() < 5) {
    engine::log::Warn("[MMGameIAPSingleton] - [InitUISceen] - {} buttons, five are needed",
                      lsButton.size());
    return;
  }
  _btnRemoveAds = lsButton[0];
  _btnRestore = lsButton[1];
  _btnSuccess = lsButton[2];
  _btnAgain = lsButton[3];
  _btnNo = lsButton[4];
  _PopupShop = popupShop;
  _txtDescription = txtDescription;
}

void MMGameIAPSingleton::InitUIPopupBuyGold(engine::GameObject* _buy, engine::GameObject* _ok,
                                            engine::ui::Text* _timesBoom,
                                            engine::ui::Text* _timesDestroy,
                                            engine::ui::Text* _talkSomeThing,
                                            engine::ui::Text* _txttitle,
                                            engine::GameObject* effectFireWorld) {
  _btnBuy = _buy;
  _btnOK = _ok;
  _txtTimesBoom = _timesBoom;
  _txtTimesDestroy = _timesDestroy;
  _txtTalkSomething = _talkSomeThing;
  _txtTitle = _txttitle;
  _effectFireWorld = effectFireWorld;
}

void MMGameIAPSingleton::ClosePopupShop() {
  SetShown(_PopupShop, false);
}

// ---- remove ads and restore

void MMGameIAPSingleton::OnClickBuyRemoveAds() {
  engine::Store* store = Store();
  if (PurchaseUnderWay()) {
    engine::log::Info("[MMGameIAPSingleton] - [OnClickBuyRemoveAds] - a purchase is under way");
    return;
  }
  if (store == nullptr) {
    // Goes through the normal answer path with an empty product, so the popup shows the failure
    // just as it would for a refusal by the store.
    _RemoveAdsProductBought(Outcome::Failure, "no store", {});
    return;
  }
  // Set before Buy, because a store that answers at once clears it during the call. Set
  // afterwards, it would stay true and block all later purchases.
  _removeAdsUnderWay = true;
  store->Buy(Name(ShopProductNames::RemoveAds),
             [](Outcome status, const std::string& message, const engine::Store::Product& p) {
               if (auto& holder = Holder()) holder->_RemoveAdsProductBought(status, message, p);
             });
}

void MMGameIAPSingleton::OnClickRestore() {
  engine::Store* store = Store();
  if (store == nullptr) {
    _RemoveAdsProductRestore(Outcome::Failure, "no store", {});
    return;
  }
  store->RestorePurchases(
      [](Outcome status, const std::string& message, const engine::Store::Product& p) {
        if (auto& holder = Holder()) holder->_RemoveAdsProductRestore(status, message, p);
      });
}

// Saves the ownership but shows nothing. A failure or an answer about another product leaves both
// the list entry and the saved flag as they were.
void MMGameIAPSingleton::_RemoveAdsProductResult(Outcome status, const std::string& message,
                                                 const engine::Store::Product& product) {
  if (status != Outcome::Success) {
    engine::log::Debug("_RemoveAdsProductResult failed: {}", message);
    return;
  }
  if (product.name != "RemoveAds" || product.type != ProductType::NonConsumable) return;
  for (MyStoreProducts& entry : _nonConsumable) {
    if (entry.name == ShopProductNames::RemoveAds) entry.bought = product.owned;
  }
  MMDataManager::Instance().IsRemoveAds(product.owned);
}

// Shared end of buying and restoring; restore picks only the texts and event names. The result is
// saved before _updateButtonMainScreen runs, because that method reads the saved flag to decide
// whether the remove-ads button stays.
void MMGameIAPSingleton::_RemoveAdsAnswer(Outcome status, const std::string& message,
                                          const engine::Store::Product& product, bool restore) {
  _removeAdsUnderWay = false;
  _RemoveAdsProductResult(status, message, product);
  // A successful status is not enough: a restore that succeeds but reports RemoveAds as not owned
  // gets the failure popup.
  const bool bought = status == Outcome::Success && product.name == "RemoveAds" &&
                      product.type == ProductType::NonConsumable && product.owned;
  _updateButtonMainScreen();
  if (bought) {
    restore ? _ShowPopupRestoreRemoveAdsSuccess() : _ShowPopupBuyRemoveAdsSuccess();
    MMFireBaseData::LogEventAtPopup("SceneMenu", "PupRAds", restore ? "BtnBAdsSucc" : "BtnBAdsS",
                                    "ClickBtn", 1);
  } else {
    restore ? _ShowPopupRestoreRemoveAdsFail() : _ShowPopupBuyRemoveAdsFail();
    MMFireBaseData::LogEventAtPopup("SceneMenu", "PupRAds", "BtnBAdsNotS", "ClickBtn", 1);
  }
}

void MMGameIAPSingleton::_RemoveAdsProductBought(Outcome status, const std::string& message,
                                                 const engine::Store::Product& product) {
  _RemoveAdsAnswer(status, message, product, false);
}

void MMGameIAPSingleton::_RemoveAdsProductRestore(Outcome status, const std::string& message,
                                                  const engine::Store::Product& product) {
  _RemoveAdsAnswer(status, message, product, true);
}

void MMGameIAPSingleton::_updateButtonMainScreen() {
  SetShown(_btnRemoveAds, !MMDataManager::Instance().IsRemoveAds());
  SetShown(_btnRestore, false);
}

// Success leaves only the OK button; failure swaps it for the again and back buttons.
void MMGameIAPSingleton::_ShowRemoveAdsOutcome(const char* text, bool success) {
  SetText(_txtDescription, text);
  SetShown(_btnSuccess, success);
  SetShown(_btnAgain, !success);
  SetShown(_btnNo, !success);
}

void MMGameIAPSingleton::_ShowPopupBuyRemoveAdsSuccess() {
  _ShowRemoveAdsOutcome(kBuyRemoveAdsSuccessText, true);
  MMAdsManager::HideBanner();
}

void MMGameIAPSingleton::_ShowPopupRestoreRemoveAdsSuccess() {
  _ShowRemoveAdsOutcome(kRestoreRemoveAdsSuccessText, true);
  MMAdsManager::HideBanner();
}

void MMGameIAPSingleton::_ShowPopupBuyRemoveAdsFail() {
  _ShowRemoveAdsOutcome(kBuyFailText, false);
}

void MMGameIAPSingleton::_ShowPopupRestoreRemoveAdsFail() {
  _ShowRemoveAdsOutcome(kRestoreFailText, false);
}

// ---- gold packs

void MMGameIAPSingleton::OnClickBuySpecialGold() {
  _BuyGold(1);
}
void MMGameIAPSingleton::OnClickBuyPileGold() {
  _BuyGold(2);
}
void MMGameIAPSingleton::OnClickBuyBagGold() {
  _BuyGold(3);
}
void MMGameIAPSingleton::OnClickBuySackGold() {
  _BuyGold(4);
}
void MMGameIAPSingleton::OnClickBuyBoxGold() {
  _BuyGold(5);
}
void MMGameIAPSingleton::OnClickBuyTreasureGold() {
  _BuyGold(6);
}

// The flag is both the pack's number in MMBuyGold and its ShopProductNames value, which is why it
// can be cast to find the store name: 4 becomes "SackOfGold". It must be 1 to 6; 0 would name
// RemoveAds and also mean that no pack is running.
void MMGameIAPSingleton::_BuyGold(int flag) {
  // A second press while the store answers the first would replace the running pack; it
  // waits instead, so the first answer is matched against the pack it was for.
  if (PurchaseUnderWay()) {
    engine::log::Info("[MMGameIAPSingleton] - a purchase is under way; pack {} waits", flag);
    return;
  }
  // Recorded before the store is called, since the answer may arrive inside Buy and resets it to
  // 0. Without a store the failure answer does that reset, so the next press is accepted.
  _flag = flag;
  engine::Store* store = Store();
  if (store == nullptr) {
    _GoldProductBought(Outcome::Failure, "no store", {});
    return;
  }
  store->Buy(Name(static_cast<ShopProductNames>(flag)),
             [](Outcome status, const std::string& message, const engine::Store::Product& p) {
               if (auto& holder = Holder()) holder->_GoldProductBought(status, message, p);
             });
}

// Only logs; the granting is done by the caller. A pack of 0 means the answer named no gold pack
// and leaves out the completion line.
void MMGameIAPSingleton::_GoldProductResult(Outcome status, const std::string& message,
                                            const engine::Store::Product& product, int pack) {
  if (status != Outcome::Success) {
    engine::log::Debug("_GoldProductResult failed: {}", message);
    return;
  }
  engine::log::Debug("{} {}", product.title, product.price);
  if (pack != 0) engine::log::Debug("_GoldProductResult Buy Producrt Complete!!!");
}

void MMGameIAPSingleton::_GoldProductBought(Outcome status, const std::string& message,
                                            const engine::Store::Product& product) {
  // The pack paid for is the one the store's answer names.
  ShopProductNames named = ShopProductNames::RemoveAds;
  // "BoxOfGold" gives 5, while "RemoveAds" and unknown names both give 0 and so fail the range
  // test below. The product must also be reported as consumable to count as a pack.
  const int answered = FromName(product.name, named) ? static_cast<int>(named) : 0;
  const bool isPack = answered >= 1 && answered <= 6 && product.type == ProductType::Consumable;
  _GoldProductResult(status, message, product, isPack ? answered : 0);
  engine::log::Info("status GoldProduct {}", OutcomeName(status));
  if (status == Outcome::Success && isPack) {
    // A mismatch is logged but does not stop the grant: if pack 2 was running and the store
    // answers for pack 5, the player receives pack 5.
    if (answered != _flag) {
      engine::log::Warn(
          "[MMGameIAPSingleton] - the store answered for pack {} while pack {} ran; "
          "pack {} is granted",
          answered, _flag, answered);
    }
    if (answered == 1) MMDataManager::Instance().IsOneSpecialOffer(true);
    _Grant(answered);
    _ShowPopupBuySuccess();
    // Ends the purchase, so PurchaseUnderWay() lets the next one start.
    _flag = 0;
    if (const MMBuyGold::GoldPack* pack = MMBuyGold::Pack(answered)) {
      MMFireBaseData::LogEventBuySomethingAtShop(pack->event, "Cplete", 1);
    }
    return;
  }
  if (status == Outcome::Success) {
    _ShowPopupBuyFailLogic();
  }
  _ShowPopupBuyFail();
  // Logged before _flag is cleared, so the event carries the number of the pack that was tried.
  MMFireBaseData::LogEventBuySomethingNotCompleteAtShop("BtnBuyGold", "NotCplete", _flag, 1);
  _flag = 0;
}

// Adds the pack's contents and refreshes what is on screen. An unknown number grants nothing, and
// contents of zero are skipped, so a pack without Boom makes no Boom grant.
void MMGameIAPSingleton::_Grant(int flag) {
  const MMBuyGold::GoldPack* pack = MMBuyGold::Pack(flag);
  if (pack == nullptr) return;
  // Each grant writes the player's data at once.
  if (pack->gold > 0)
    MMRewards::Grant(MMRewards::Source::Purchase, MMRewards::Kind::Gold, pack->gold);
  if (pack->destroy > 0) {
    MMRewards::Grant(MMRewards::Source::Purchase, MMRewards::Kind::Destroy, pack->destroy);
  }
  if (pack->boom > 0) {
    MMRewards::Grant(MMRewards::Source::Purchase, MMRewards::Kind::Boom, pack->boom);
  }
  // Read after the grants, so the labels show the new totals rather than the pack's own amounts.
  const MMDataManager& data = MMDataManager::Instance();
  SetText(_txtTimesDestroy, MMShopManager::ItemCountText(data.TimesDestroy()));
  SetText(_txtTimesBoom, MMShopManager::ItemCountText(data.TimesBoom()));
  // Engine::Current() is reached only when an engine exists, so a grant also works without one;
  // the shop's gold display is then left alone.
  if (engine::Engine::HasCurrent()) {
    if (auto* shop = engine::Engine::Current().FindObjectOfType<MMShopManager>()) shop->_ShowGold();
  }
}

// This and the five grants below hand out a pack directly: they do not ask the store, change _flag
// or write an outcome into the popup. The special offer's owned mark is set in _GoldProductBought,
// not here.
void MMGameIAPSingleton::BuySpecialOfGold() {
  _Grant(1);
}
void MMGameIAPSingleton::BuyPileOfGold() {
  _Grant(2);
}
void MMGameIAPSingleton::BuyBagOfGold() {
  _Grant(3);
}
void MMGameIAPSingleton::BuySackOfGold() {
  _Grant(4);
}
void MMGameIAPSingleton::BuyBoxOfGold() {
  _Grant(5);
}
void MMGameIAPSingleton::BuyTreasureOfGold() {
  _Grant(6);
}

// Replaces Buy with OK, so the finished popup can be confirmed but not used to pay again.
void MMGameIAPSingleton::_ShowPopupBuySuccess() {
  SetText(_txtTitle, kBuySuccessTitle);
  SetShown(_effectFireWorld, true);
  SetText(_txtTalkSomething, kBuySuccessText);
  SetShown(_btnBuy, false);
  SetShown(_btnOK, true);
}

// Keeps Buy visible so the player can try again. The title and fireworks are left as they are,
// since only a success changes them.
void MMGameIAPSingleton::_ShowPopupBuyFail() {
  SetText(_txtTalkSomething, kBuyFailText);
  SetShown(_btnBuy, true);
  SetShown(_btnOK, false);
}

void MMGameIAPSingleton::_ShowPopupBuyFailLogic() {
  SetText(_txtTalkSomething, std::string(kBuyFailLogicText) + kSupportAddress);
}

}  // namespace ZOLT::MARBLE
