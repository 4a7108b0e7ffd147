#pragma once

#include "engine/core/Object.h"

namespace engine {
class GameObject;
namespace ui {
class Text;
}
}  // namespace engine

namespace ZOLT::MARBLE {

/// The purchase controller of the real-money gold packs, reached by the gold-pack popup.
///
/// No store is wired in yet: every purchase answers "not available" at once. It logs the
/// request, shows the failure text in the popup handed over by InitUIPopupBuyGold (Buy shown
/// again so the player may retry, OK hidden), logs the purchase as not completed, grants
/// nothing and clears the running pack. The store layer arrives with the purchase work.
class MMGameIAPSingleton final {
 public:
  /// Shown when a purchase does not complete.
  static constexpr const char* kBuyFailText =
      "Something wrong, IAP proccess not complete.\nPlease check your network or your payment "
      "or something else... and try again!";

  static MMGameIAPSingleton& Instance();
  /// Forgets the instance (tests start clean).
  static void ResetInstanceForTests();

  /// The gold-pack popup's parts that a purchase result updates; any may be null. Held
  /// weakly: a popup gone with its scene is simply not updated.
  void InitUIPopupBuyGold(engine::GameObject* _buy, engine::GameObject* _ok,
                          engine::ui::Text* _timesBoom, engine::ui::Text* _timesDestroy,
                          engine::ui::Text* _talkSomeThing, engine::ui::Text* _txttitle,
                          engine::GameObject* effectFireWorld);

  void OnClickBuySpecialGold();
  void OnClickBuyPileGold();
  void OnClickBuyBagGold();
  void OnClickBuySackGold();
  void OnClickBuyBoxGold();
  void OnClickBuyTreasureGold();

  /// The running gold-pack purchase (1 to 6); 0 when none runs.
  int _flagBuyGold() const { return _flag; }

 private:
  MMGameIAPSingleton() = default;

  void _BuyGold(int flag, const char* operation);
  void _ShowPopupBuyFail();

  engine::WeakRef<engine::GameObject> _btnBuy;
  engine::WeakRef<engine::GameObject> _btnOK;
  engine::WeakRef<engine::GameObject> _effectFireWorld;
  engine::WeakRef<engine::ui::Text> _txtTimesBoom;
  engine::WeakRef<engine::ui::Text> _txtTimesDestroy;
  engine::WeakRef<engine::ui::Text> _txtTalkSomething;
  engine::WeakRef<engine::ui::Text> _txtTitle;
  int _flag = 0;
};

}  // namespace ZOLT::MARBLE
