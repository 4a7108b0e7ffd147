#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/services/Store.h"

namespace engine {
class GameObject;
namespace ui {
class Text;
}
}  // namespace engine

namespace ZOLT::MARBLE {

/// The products the game sells, in the store's order.
enum class ShopProductNames : std::int32_t {
  RemoveAds = 0,
  SpecialOffer = 1,
  PileOfGold = 2,
  BagOfGold = 3,
  SackOfGold = 4,
  BoxOfGold = 5,
  TreasureOfGold = 6,
};

/// The purchase controller: it connects to the platform store, turns the store's report of
/// owned products into the remove-ads flag, starts purchases and restores, grants a completed
/// gold pack and writes the outcome into whichever popup is open.
///
/// The store is the one set with SetStore (the app's LocalStore on the desktop); without one
/// every purchase fails at once. What a player pays for is never lost: while a purchase is
/// under way no second one starts, the pack granted is the one the store's answer names, and
/// every grant is written to the store of player data at once.
class MMGameIAPSingleton final {
 public:
  struct MyStoreProducts {
    ShopProductNames name;
    bool bought;
  };

  static constexpr const char* kBuyRemoveAdsSuccessText =
      "You have purchase successfully!\nNo more ads right now.";
  static constexpr const char* kRestoreRemoveAdsSuccessText =
      "You have restore successfully!\nNo more ads right now.";
  /// Shown when a purchase does not complete.
  static constexpr const char* kBuyFailText =
      "Something wrong, IAP proccess not complete.\nPlease check your network or your payment "
      "or something else... and try again!";
  static constexpr const char* kRestoreFailText =
      "Something wrong, restore proccess not complete.\nPlease check your network or your "
      "payment or something else... and try again!";
  static constexpr const char* kBuySuccessTitle = "CONGRATS!";
  static constexpr const char* kBuySuccessText = "You have purchase successfully!";
  static constexpr const char* kBuyFailLogicText =
      "If you have any trouble, please contact us at: ";
  static constexpr const char* kRemoveAdsQuestion = "Do you want to remove ads with $2?";
  static constexpr const char* kRestoreQuestion = "Do you want restore remove ads?";
  /// The support address of the trouble message (a setting of the build).
  static constexpr const char* kSupportAddress = "support@rollamarble.example";

  /// The store purchases go through; null: none (every purchase fails).
  static void SetStore(std::shared_ptr<engine::Store> store);
  static engine::Store* Store();
  /// The name the store knows a product by ("RemoveAds", "PileOfGold", ...).
  static const char* Name(ShopProductNames product);
  /// The product of a store name; false for a name the game does not sell.
  static bool FromName(const std::string& name, ShopProductNames& out);

  /// The controller, made on first use; making it connects to the store.
  static MMGameIAPSingleton& Instance();
  /// Forgets the instance (tests start clean).
  static void ResetInstanceForTests();

  /// The remove-ads popup's buttons (remove ads, restore, OK, again, back: at least five), its
  /// root and its message. Held weakly.
  void InitUISceen(const std::vector<engine::GameObject*>& lsButton, engine::GameObject* popupShop,
                   engine::ui::Text* txtDescription);
  /// The gold-pack popup's parts that a purchase result updates; any may be null. Held
  /// weakly: a popup gone with its scene is simply not updated.
  void InitUIPopupBuyGold(engine::GameObject* _buy, engine::GameObject* _ok,
                          engine::ui::Text* _timesBoom, engine::ui::Text* _timesDestroy,
                          engine::ui::Text* _talkSomeThing, engine::ui::Text* _txttitle,
                          engine::GameObject* effectFireWorld);

  void OnClickBuyRemoveAds();
  void OnClickRestore();
  void ClosePopupShop();
  void OnClickBuySpecialGold();
  void OnClickBuyPileGold();
  void OnClickBuyBagGold();
  void OnClickBuySackGold();
  void OnClickBuyBoxGold();
  void OnClickBuyTreasureGold();

  // ---- the store's answers
  void InitializeResult(engine::Store::Outcome status, const std::string& message,
                        const std::vector<engine::Store::Product>& shopProducts);
  void _RemoveAdsProductBought(engine::Store::Outcome status, const std::string& message,
                               const engine::Store::Product& product);
  void _RemoveAdsProductRestore(engine::Store::Outcome status, const std::string& message,
                                const engine::Store::Product& product);
  void _GoldProductBought(engine::Store::Outcome status, const std::string& message,
                          const engine::Store::Product& product);

  /// The running gold-pack purchase (1 to 6); 0 when none runs.
  int _flagBuyGold() const { return _flag; }
  /// A purchase (gold or remove ads) is waiting for the store's answer.
  bool PurchaseUnderWay() const { return _flag != 0 || _removeAdsUnderWay; }
  const std::vector<MyStoreProducts>& nonCOnsumableProducts() const { return _nonConsumable; }
  const std::vector<MyStoreProducts>& consumableProduct() const { return _consumable; }

  // ---- grants: the pack's gold, Destroy and Boom, written at once
  void BuySpecialOfGold();
  void BuyPileOfGold();
  void BuyBagOfGold();
  void BuySackOfGold();
  void BuyBoxOfGold();
  void BuyTreasureOfGold();

 private:
  MMGameIAPSingleton() = default;

  void _Initialize(bool secondTry);
  void _BuyGold(int flag);
  void _RemoveAdsProductResult(engine::Store::Outcome status, const std::string& message,
                               const engine::Store::Product& product);
  void _RemoveAdsAnswer(engine::Store::Outcome status, const std::string& message,
                        const engine::Store::Product& product, bool restore);
  void _GoldProductResult(engine::Store::Outcome status, const std::string& message,
                          const engine::Store::Product& product, int pack);
  void _Grant(int pack);
  void _updateButtonMainScreen();
  void _ShowPopupBuyRemoveAdsSuccess();
  void _ShowPopupRestoreRemoveAdsSuccess();
  void _ShowPopupBuyRemoveAdsFail();
  void _ShowPopupRestoreRemoveAdsFail();
  void _ShowRemoveAdsOutcome(const char* text, bool success);
  void _ShowPopupBuySuccess();
  void _ShowPopupBuyFail();
  void _ShowPopupBuyFailLogic();

  engine::WeakRef<engine::GameObject> _btnRemoveAds;
  engine::WeakRef<engine::GameObject> _btnRestore;
  engine::WeakRef<engine::GameObject> _btnSuccess;
  engine::WeakRef<engine::GameObject> _btnAgain;
  engine::WeakRef<engine::GameObject> _btnNo;
  engine::WeakRef<engine::GameObject> _PopupShop;
  engine::WeakRef<engine::ui::Text> _txtDescription;
  engine::WeakRef<engine::GameObject> _btnBuy;
  engine::WeakRef<engine::GameObject> _btnOK;
  engine::WeakRef<engine::GameObject> _effectFireWorld;
  engine::WeakRef<engine::ui::Text> _txtTimesBoom;
  engine::WeakRef<engine::ui::Text> _txtTimesDestroy;
  engine::WeakRef<engine::ui::Text> _txtTalkSomething;
  engine::WeakRef<engine::ui::Text> _txtTitle;
  std::vector<MyStoreProducts> _nonConsumable;
  std::vector<MyStoreProducts> _consumable;
  int _flag = 0;
  bool _removeAdsUnderWay = false;
};

}  // namespace ZOLT::MARBLE
