/*
 * Turns the stop of a lucky spin into a prize. The stop value and the wheel number are looked up
 * in MMSpinTable, the kind found there selects one of four _Plus methods, and that method fills
 * the popup through _Show and books the amount with MMRewards::Grant as a spin reward. Granting
 * happens as the panel is filled, so the claim button adds nothing and just calls the controller's
 * _RandomSpin.
 */
#include "game/economy/MMPopupReceiveGift.h"

#include <string>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/MMRewards.h"
#include "game/economy/MMSpinController.h"
#include "game/economy/MMSpinTable.h"
#include "game/menu/MMSound.h"
#include "game/services/MMFireBaseData.h"

namespace ZOLT::MARBLE {

void MMPopupReceiveGift::Bind(engine::Fields& f) {
  f("_imaGold", _imaGold);
  f("_imaHeart", _imaHeart);
  f("_imaItemDestroy", _imaItemDestroy);
  f("_imaItemBoom", _imaItemBoom);
  f("_imaGift", _imaGift);
  f("_txtnumberGift", _txtnumberGift);
  f("_spinController", _spinController);
  f("_btnClaim", _btnClaim);
}

void MMPopupReceiveGift::Awake() {
  if (!_btnClaim) return;
  if (auto* button = _btnClaim->GetComponent<engine::ui::Button>()) {
    button->onClick().AddListener([this] { _Claim(); });
  }
}

void MMPopupReceiveGift::OnEnable() {
  MMFireBaseData::LogEventOpeningPopup("SceneMenu", "PupReceGift", "Opening", 1);
}

void MMPopupReceiveGift::_Claim() {
  MMSound::Play(MUSIC::BUTTON);
  if (_spinController) _spinController->_RandomSpin();
}

void MMPopupReceiveGift::_ActivitivePanel(int _rotation, int _numberspin) {
  // PrizeOf takes the wheel first and the stop second, the reverse of this method's parameters.
  // Both are ints, so a swap would compile and look up the wrong prize.
  const MMSpinTable::Prize prize = MMSpinTable::PrizeOf(_numberspin, _rotation);
  switch (prize.kind) {
    case MMRewards::Kind::Gold:
      _PlusGold(prize.amount);
      break;
    case MMRewards::Kind::Life:
      _PlusHeart(prize.amount);
      break;
    case MMRewards::Kind::Destroy:
      _PlusDestroy(prize.amount);
      break;
    case MMRewards::Kind::Boom:
      _PlusBoom(prize.amount);
      break;
  }
  // Cleared last, so the spin flag stays as it was until the prize has been shown and granted.
  if (_spinController) _spinController->_isflagSpin = false;
}

// A null picture leaves the image's previous sprite in place while the amount is still updated; 50
// becomes "+ 50".
void MMPopupReceiveGift::_Show(const std::shared_ptr<engine::Sprite>& picture, int number) {
  if (_imaGift && picture) _imaGift->SetSprite(picture);
  if (_txtnumberGift) {
    _txtnumberGift->SetText("+ " + std::to_string(number));
    _txtnumberGift->SetColor({0.1f, 0.1f, 0.1f, 1.0f});
  }
}

void MMPopupReceiveGift::_PlusHeart(int number) {
  _Show(_imaHeart, number);
  MMRewards::Grant(MMRewards::Source::Spin, MMRewards::Kind::Life, number);
}

void MMPopupReceiveGift::_PlusDestroy(int number) {
  _Show(_imaItemDestroy, number);
  MMRewards::Grant(MMRewards::Source::Spin, MMRewards::Kind::Destroy, number);
}

void MMPopupReceiveGift::_PlusBoom(int number) {
  _Show(_imaItemBoom, number);
  MMRewards::Grant(MMRewards::Source::Spin, MMRewards::Kind::Boom, number);
}

void MMPopupReceiveGift::_PlusGold(int number) {
  _Show(_imaGold, number);
  MMRewards::Grant(MMRewards::Source::Spin, MMRewards::Kind::Gold, number);
}

}  // namespace ZOLT::MARBLE
