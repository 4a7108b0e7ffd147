#include "game/tutorial/MMTutorialTheFirstTime.h"

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/data/MMDataManager.h"

namespace ZOLT::MARBLE {

void MMTutorialTheFirstTime::Bind(engine::Fields& f) {
  f("_StLBtnPlay", _StLBtnPlay);
  f("_imaHand1", _imaHand1);
  f("_btnPlay", _btnPlay);
  f("_playSlot", _playSlot);
}

bool MMTutorialTheFirstTime::IsFirstTime() {
  MMDataManager& data = MMDataManager::Instance();
  return data.HightMapClassic() == 0 && data.getSaveGameLevel(0).Star == 0;
}

void MMTutorialTheFirstTime::Awake() {
  if (_imaHand1 != nullptr) {
    if (auto* hand = _imaHand1->GetComponent<engine::ui::Button>()) {
      hand->onClick().AddListener([this] { _OffTutorial(); });
    }
  }
}

void MMTutorialTheFirstTime::Start() {
  if (!IsFirstTime()) {
    _off = true;
    engine().Destroy(gameObject());
    return;
  }
  _Lift();
}

void MMTutorialTheFirstTime::_Lift() {
  if (_StLBtnPlay != nullptr) _StLBtnPlay->SetSortingOrder(kLiftedOrder);
  if (_btnPlay == nullptr) {
    engine::log::Warn("[MMTutorialTheFirstTime] - [Start] - no play button to point at");
    return;
  }
  if (auto* button = _btnPlay->GetComponent<engine::ui::Button>()) {
    _playButton = button;
    _playListener = button->onClick().AddListener([this] { _OffTutorial(); });
  }
  engine::Transform* home = _btnPlay->transform().parent();
  if (_playSlot == nullptr || home == nullptr) return;
  _homeOfButton = &home->gameObject();
  _homeIndex = _btnPlay->transform().GetSiblingIndex();
  // The slot is laid out as the button's own parent, so the button keeps its place.
  _btnPlay->transform().SetParent(&_playSlot->transform(), false);
  _lifted = true;
}

void MMTutorialTheFirstTime::_ReturnButton() {
  if (!_lifted) return;
  _lifted = false;
  engine::GameObject* home = _homeOfButton.get();
  if (home == nullptr || _btnPlay == nullptr || _btnPlay->isDestroyed()) return;
  _btnPlay->transform().SetParent(&home->transform(), false);
  _btnPlay->transform().SetSiblingIndex(_homeIndex);
}

void MMTutorialTheFirstTime::_OffTutorial() {
  if (_off) return;
  _off = true;
  if (_StLBtnPlay != nullptr) _StLBtnPlay->SetSortingOrder(kRestingOrder);
  if (engine::ui::Button* play = _playButton.get()) play->onClick().RemoveListener(_playListener);
  _playButton = nullptr;
  _ReturnButton();
  if (_imaHand1 != nullptr) engine().Destroy(*_imaHand1);
  _imaHand1 = nullptr;
  engine().Destroy(gameObject());
}

void MMTutorialTheFirstTime::OnDestroy() {
  if (engine::ui::Button* play = _playButton.get()) play->onClick().RemoveListener(_playListener);
}

}  // namespace ZOLT::MARBLE
