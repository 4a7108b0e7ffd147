/*
 * Runs the gold shop's purchase popup: a pack button opens it with that pack's contents, and the
 * buy button starts the matching purchase through MMGameIAPSingleton. The chosen pack travels
 * between the two steps as _flagBuyGold, which indexes the pack table by flag. OnEnable hands the
 * popup's widgets to the purchase singleton before any pack is opened. Closing sets the animator's
 * flag first and deactivates the popup after a delay, which reopening cancels.
 */
#include "game/economy/MMBuyGold.h"

#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/MMDataManager.h"
#include "game/economy/MMGameIAPSingleton.h"
#include "game/menu/MMSound.h"
#include "game/services/MMFireBaseData.h"

namespace ZOLT::MARBLE {

namespace {
// The flag in the first column ties a pack to its button handler and to its case in _Buy, so a new
// pack needs both. Flag 3, for example, shows "+12000" and asks "Do you want to buy it with 9$?".
constexpr MMBuyGold::GoldPack kPacks[] = {
    {1, "SPECIAL OFFER", 1, 5000, 3, 3, "BtnBuySpecial"},
    {2, "PILE OF GOLD", 2, 3000, 0, 0, "BtnBuyPile"},
    {3, "BAG OF GOLD", 9, 12000, 3, 0, "BtnBuyBag"},
    {4, "SACK OF GOLD", 29, 35000, 0, 6, "BtnBuySack"},
    {5, "BOX OF GOLD", 59, 80000, 6, 6, "BtnBuyBox"},
    {6, "CRATE OF GOLD", 99, 140000, 15, 25, "BtnBuyTrs"},
};

void SetShown(engine::GameObject* obj, bool shown) {
  if (obj) obj->SetActive(shown);
}

// Null buttons are skipped, so a scene may leave some of them unset.
void BindButton(engine::ui::Button* button, std::function<void()> handler) {
  if (button) button->onClick().AddListener(std::move(handler));
}
}  // namespace

// Returns null for an unknown flag, including the 0 that means no pack is chosen. The pointer
// refers to the static table and stays valid for the whole run.
const MMBuyGold::GoldPack* MMBuyGold::Pack(int flag) {
  for (const GoldPack& pack : kPacks) {
    if (pack.flag == flag) return &pack;
  }
  return nullptr;
}

void MMBuyGold::Bind(engine::Fields& f) {
  f("_anim", _anim);
  f("_popUpBuyGold", _popUpBuyGold);
  f("_btnOk", _btnOk);
  f("_btnBuyGold", _btnBuyGold);
  f("_imaDestroy", _imaDestroy);
  f("_imaBoom", _imaBoom);
  f("_effectFireWord", _effectFireWord);
  f("_numberGold", _numberGold);
  f("_numberDestroy", _numberDestroy);
  f("_numberBoom", _numberBoom);
  f("_talkSomething", _talkSomething);
  f("_timesBoom", _timesBoom);
  f("_timesDestroy", _timesDestroy);
  f("_txtTitle", _txtTitle);
  f("_btnSpecialOffer", _btnSpecialOffer);
  f("_btnPileOfGold", _btnPileOfGold);
  f("_btnBagOfGold", _btnBagOfGold);
  f("_btnSackOfGold", _btnSackOfGold);
  f("_btnBoxOfGold", _btnBoxOfGold);
  f("_btnTreasureOfGold", _btnTreasureOfGold);
  f("_btnClose", _btnClose);
}

void MMBuyGold::Awake() {
  BindButton(_btnSpecialOffer, [this] { _BtnBuySpecialOfGold(); });
  BindButton(_btnPileOfGold, [this] { _BtnBuyPileOfGold(); });
  BindButton(_btnBagOfGold, [this] { _BtnBuyBagOfGold(); });
  BindButton(_btnSackOfGold, [this] { _BtnBuySackOfGold(); });
  BindButton(_btnBoxOfGold, [this] { _BtnBuyBoxOfGold(); });
  BindButton(_btnTreasureOfGold, [this] { _BtnBuyTreasureOfGold(); });
  BindButton(_btnClose, [this] { _BtnOffPanel(); });
  // _btnBuyGold and _btnOk are held as game objects because they are shown and hidden as a whole,
  // so their Button has to be looked up here.
  if (_btnBuyGold) BindButton(_btnBuyGold->GetComponent<engine::ui::Button>(), [this] { _Buy(); });
  if (_btnOk) BindButton(_btnOk->GetComponent<engine::ui::Button>(), [this] { _BtnOffPanel(); });
}

void MMBuyGold::OnEnable() {
  SetShown(_effectFireWord, false);
  MMGameIAPSingleton::Instance().InitUIPopupBuyGold(_btnBuyGold, _btnOk, _timesBoom, _timesDestroy,
                                                    _talkSomething, _txtTitle, _effectFireWord);
}

void MMBuyGold::_BtnBuySpecialOfGold() {
  // With the offer flag set, the click is ignored before any sound, popup or log event. _Buy tests
  // it again, since the flag may change while the popup is open.
  if (MMDataManager::Instance().IsOneSpecialOffer()) return;
  _OpenPack(1);
}
void MMBuyGold::_BtnBuyPileOfGold() {
  _OpenPack(2);
}
void MMBuyGold::_BtnBuyBagOfGold() {
  _OpenPack(3);
}
void MMBuyGold::_BtnBuySackOfGold() {
  _OpenPack(4);
}
void MMBuyGold::_BtnBuyBoxOfGold() {
  _OpenPack(5);
}
void MMBuyGold::_BtnBuyTreasureOfGold() {
  _OpenPack(6);
}

void MMBuyGold::_OpenPack(int flag) {
  const GoldPack* pack = Pack(flag);
  if (!pack) return;
  MMSound::Play(MUSIC::BUTTON);
  // Must run before _flagBuyGold is set below, because _OnPopup clears it to 0; in the other order
  // the buy button would find no pack.
  _OnPopup();
  _ChangeNumberGoldDestroyBoom(pack->price, pack->gold, pack->destroy, pack->boom);
  _flagBuyGold = pack->flag;
  if (_txtTitle) _txtTitle->SetText(pack->title);
  MMFireBaseData::LogEventAtPopup("SceneMenu", "PupShop", pack->event, "ClickBtn", 1);
}

void MMBuyGold::_OnPopup() {
  // Cancels a hide still waiting from the last close, which would otherwise deactivate the popup
  // just after it is opened again.
  _closing.Stop();
  _flagBuyGold = 0;
  SetShown(_btnBuyGold, true);
  SetShown(_imaDestroy, true);
  // Brings back the buy view, with the buy button and both item images shown and the OK button
  // hidden, whatever state the popup was left in.
  SetShown(_imaBoom, true);
  SetShown(_btnOk, false);
  if (_anim) _anim->SetBool("AdsOff", false);
  SetShown(_popUpBuyGold, true);
}

void MMBuyGold::_ChangeNumberGoldDestroyBoom(int cost, int numberGold, int numberDestroy,
                                             int numberBoom) {
  if (_numberGold) _numberGold->SetText("+" + std::to_string(numberGold));
  if (_numberBoom) _numberBoom->SetText("x" + std::to_string(numberBoom));
  if (_numberDestroy) _numberDestroy->SetText("x" + std::to_string(numberDestroy));
  if (_talkSomething) {
    _talkSomething->SetText("Do you want to buy it with " + std::to_string(cost) + "$?");
  }
}

void MMBuyGold::_Buy() {
  const GoldPack* pack = Pack(_flagBuyGold);
  // Nothing happens until _OpenPack has chosen a pack.
  if (!pack) return;
  if (pack->flag == 1 && MMDataManager::Instance().IsOneSpecialOffer()) return;
  MMGameIAPSingleton& iap = MMGameIAPSingleton::Instance();
  switch (pack->flag) {
    case 1:
      iap.OnClickBuySpecialGold();
      break;
    case 2:
      iap.OnClickBuyPileGold();
      break;
    case 3:
      iap.OnClickBuyBagGold();
      break;
    case 4:
      iap.OnClickBuySackGold();
      break;
    case 5:
      iap.OnClickBuyBoxGold();
      break;
    case 6:
      iap.OnClickBuyTreasureGold();
      break;
    default:
      return;
  }
  // Logs the click on the buy button; the outcome of the purchase is not consulted here.
  MMFireBaseData::LogEventBuySomethingAtShop(pack->event, "ClickBtn", 1);
}

// Serves both the close and the OK button. The popup stays active for now so that the animator can
// react to "AdsOff"; _HideLater deactivates it.
void MMBuyGold::_BtnOffPanel() {
  SetShown(_effectFireWord, false);
  if (_anim) _anim->SetBool("AdsOff", true);
  _closing.Restart(_HideLater());
}

engine::Sequence MMBuyGold::_HideLater() {
  // Waits in real time, so a stopped game clock does not keep the popup on screen.
  co_await engine::WaitRealtime(kCloseDelay);
  if (_popUpBuyGold) _popUpBuyGold->SetActive(false);
}

}  // namespace ZOLT::MARBLE
