/*
 * Shows fixed ad messages in a popup and opens itself when a rewarded video at one of its listed
 * placements ends unwatched. Enabling subscribes to MMAdsManager's result and disabling
 * unsubscribes; the handler then compares the placement of the last video with _videoPlacements.
 */
#include "game/economy/MMAlertPopup.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/economy/MMAdsManager.h"
#include "game/menu/MMSound.h"

namespace ZOLT::MARBLE {

MMAlertPopup::MMAlertPopup()
    : _messToValue{{Message::NOT_COMPLETE, VIDEO_NOT_COMPLETE},
                   {Message::NO_ADS, NO_ADS},
                   {Message::PLUS_HEART, VIDEO_COMPLETE_PLUS_HEART}} {}

void MMAlertPopup::Bind(engine::Fields& f) {
  f("_popup", _popup);
  f("_message", _message);
  f("_btnOk", _btnOk);
  f("_videoPlacements", _videoPlacements);
}

void MMAlertPopup::Awake() {
  Show(false);
  if (_btnOk) {
    if (auto* button = _btnOk->GetComponent<engine::ui::Button>()) {
      button->onClick().AddListener([this] {
        MMSound::Play(MUSIC::BUTTON);
        Show(false);
      });
    }
  }
}

void MMAlertPopup::OnEnable() {
  // The zero test prevents a second subscription, which would handle each result twice. An alert
  // with no placements does not listen at all.
  if (_rewardSubscription == 0 && !_videoPlacements.empty()) {
    _rewardSubscription = MMAdsManager::AddEventRewardVideoComplete(
        [this](bool watched) { _OnRewardVideo(watched); });
  }
}

void MMAlertPopup::OnDisable() {
  MMAdsManager::RemoveEventRewardVideoComplete(_rewardSubscription);
  // Back to 0 so that the next OnEnable subscribes again.
  _rewardSubscription = 0;
}

void MMAlertPopup::_OnRewardVideo(bool watched) {
  if (watched) return;
  const std::string& placement = MMAdsManager::RewardVideoPlacement();
  if (std::find(_videoPlacements.begin(), _videoPlacements.end(), placement) ==
      _videoPlacements.end()) {
    return;
  }
  UpdateMessage(Message::NOT_COMPLETE);
  Show(true);
}

void MMAlertPopup::UpdateMessage(Message message) {
  if (_message) _message->SetText(_GetMessage(message));
}

void MMAlertPopup::Show(bool value) {
  if (_popup) _popup->SetActive(value);
}

// at() throws for a message missing from the map, so a new Message value needs an entry in the
// constructor.
const std::string& MMAlertPopup::_GetMessage(Message message) const {
  return _messToValue.at(message);
}

}  // namespace ZOLT::MARBLE
