/*
 * Prepares the menu each time its scene opens. Awake resets the time scale and tutorial flag, then
 * decides on the rating prompt and the daily reward; the first enable shows the banner and marks
 * that no game is being played.
 */
#include "game/menu/MMMenuSceneManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/LocalClock.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/data/MMDataManager.h"
#include "game/economy/MMAdsManager.h"
#include "game/economy/MMDailyReward.h"
#include "game/gameplay/MMGamePlayManager.h"
#include "game/menu/MMPopupRating.h"
#include "game/services/MMFireBaseData.h"

namespace ZOLT::MARBLE {

void MMMenuSceneManager::Bind(engine::Fields& f) {
  f("_panelRating", _panelRating);
  f("_popupDailyReward", _popupDailyReward);
  f("_btnDailyReward", _btnDailyReward);
}

void MMMenuSceneManager::Awake() {
  engine().clock().SetTimeScale(1.0f);
  MMDataManager::Instance()._FlagTutorial(0);
  _Rating();
  _DailyReward();
  // The popup's own component may not have woken yet (it sleeps until first shown), so the
  // menu button is bound here, where it is sure to be.
  if (auto* button =
          _btnDailyReward ? _btnDailyReward->GetComponent<engine::ui::Button>() : nullptr) {
    button->onClick().AddListener([this] {
      MMDailyReward* popup =
          _popupDailyReward ? _popupDailyReward->GetComponent<MMDailyReward>() : nullptr;
      if (popup) popup->_BtnShowPopup();
    });
  }
}

void MMMenuSceneManager::OnEnable() {
  // Disabling and enabling the object again must not repeat the banner request or the opening
  // event.
  if (_enabledOnce) return;
  _enabledOnce = true;
  MMAdsManager::ShowBaner("menu");
  MMGamePlayManager::getInstance().GamePlaying = false;
  MMFireBaseData::LogEventOpeningScene("SceneMenu", "Opening", 1);
}

void MMMenuSceneManager::_Rating() {
  MMDataManager& data = MMDataManager::Instance();
  // A stored -1 turns off both ways to the prompt.
  if (data.RatingTimeOpen() == -1) return;
  if (data.WinNumber() < 3) {
    ShowPopupRating();
    return;
  }
  // Resetting the count means three more wins before this branch runs again; with 0 to 2 wins,
  // CheckShow is asked instead.
  data.WinNumber(0);
  if (auto* rating = engine().FindObjectOfType<MMPopupRating>()) {
    rating->ShowPrompt();
  } else if (_panelRating) {
    _panelRating->SetActive(true);
  }
}

void MMMenuSceneManager::ShowPopupRating() {
  if (auto* rating = engine().FindObjectOfType<MMPopupRating>()) rating->CheckShow();
}

// The division drops the time of day and leaves whole days since 0001-01-01. Day 0 gives (0 + 1) %
// 7 = 1, Monday; day 6 gives 7 % 7 = 0, Sunday.
int MMMenuSceneManager::DayOfWeek(std::int64_t ticks) {
  constexpr std::int64_t kTicksPerDay = 864000000000LL;
  const std::int64_t days = ticks / kTicksPerDay;
  return static_cast<int>((days + 1) % 7);  // 0001-01-01 was a Monday
}

// The stored weekday is read here but not written, so opening the popup does not by itself mark
// the day as done.
void MMMenuSceneManager::_DailyReward() {
  const int today = DayOfWeek(engine().localClock().NowTicks());
  if (MMDataManager::Instance().DailyReward() != today && _popupDailyReward) {
    _popupDailyReward->SetActive(true);
  }
}

}  // namespace ZOLT::MARBLE
