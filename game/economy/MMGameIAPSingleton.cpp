#include "game/economy/MMGameIAPSingleton.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/services/MMFireBaseData.h"

namespace ZOLT::MARBLE {

namespace {
std::unique_ptr<MMGameIAPSingleton>& Holder() {
  static std::unique_ptr<MMGameIAPSingleton> instance;
  return instance;
}
}  // namespace

MMGameIAPSingleton& MMGameIAPSingleton::Instance() {
  std::unique_ptr<MMGameIAPSingleton>& holder = Holder();
  if (!holder) holder.reset(new MMGameIAPSingleton());
  return *holder;
}

void MMGameIAPSingleton::ResetInstanceForTests() {
  Holder().reset();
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

void MMGameIAPSingleton::OnClickBuySpecialGold() {
  _BuyGold(1, "OnClickBuySpecialGold");
}
void MMGameIAPSingleton::OnClickBuyPileGold() {
  _BuyGold(2, "OnClickBuyPileGold");
}
void MMGameIAPSingleton::OnClickBuyBagGold() {
  _BuyGold(3, "OnClickBuyBagGold");
}
void MMGameIAPSingleton::OnClickBuySackGold() {
  _BuyGold(4, "OnClickBuySackGold");
}
void MMGameIAPSingleton::OnClickBuyBoxGold() {
  _BuyGold(5, "OnClickBuyBoxGold");
}
void MMGameIAPSingleton::OnClickBuyTreasureGold() {
  _BuyGold(6, "OnClickBuyTreasureGold");
}

void MMGameIAPSingleton::_BuyGold(int flag, const char* operation) {
  _flag = flag;
  engine::log::Info("[MMGameIAPSingleton] - [{}] - no store: purchase not available", operation);
  _ShowPopupBuyFail();
  MMFireBaseData::LogEventBuySomethingNotCompleteAtShop("BtnBuyGold", "NotCplete", _flag, 1);
  _flag = 0;
}

void MMGameIAPSingleton::_ShowPopupBuyFail() {
  if (engine::ui::Text* talk = _txtTalkSomething.get()) talk->SetText(kBuyFailText);
  if (engine::GameObject* buy = _btnBuy.get()) buy->SetActive(true);
  if (engine::GameObject* ok = _btnOK.get()) ok->SetActive(false);
}

}  // namespace ZOLT::MARBLE
