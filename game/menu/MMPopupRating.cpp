/*
 * Runs a menu prompt that asks for a store rating and uses one stored counter to decide whether to
 * ask again. CheckShow opens the prompt once the counter passes 2, and Show opens it from a
 * button. The three ways out, RateClick, LaterClick and Close, meet in CloseNotBtn, which starts
 * the closing animation and schedules the hiding of the panel. A counter of -1 means the player
 * chose to rate, and CloseNotBtn leaves it alone; otherwise it sets the counter to 0 and stores
 * the moment that OneDay measures from.
 */
#include "game/menu/MMPopupRating.h"

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/LocalClock.h"
#include "engine/core/Log.h"
#include "engine/services/Application.h"
#include "game/data/MMDataManager.h"
#include "game/menu/GameLinks.h"
#include "game/menu/PanelWiring.h"
#include "game/services/MMFireBaseData.h"

namespace ZOLT::MARBLE {

using panel::BindButton;
using panel::SetShown;

void MMPopupRating::Bind(engine::Fields& f) {
  f("_panelRating", _panelRating);
  f("_animRatting", _animRatting);
  f("_btnRate", _btnRate);
  f("_btnLater", _btnLater);
  f("_btnClose", _btnClose);
  f("_btnShow", _btnShow);
}

void MMPopupRating::Awake() {
  MMPopup::Awake();
  BindButton(_btnRate, [this] { RateClick(); });
  BindButton(_btnLater, [this] { LaterClick(); });
  BindButton(_btnClose, [this] { Close(); });
  BindButton(_btnShow, [this] { Show(); });
}

void MMPopupRating::ShowPrompt() {
  // A closing less than kCloseDelay old still has its hide pending, which would switch the
  // reopened panel off again.
  _closing.Stop();
  if (_animRatting) _animRatting->SetBool(_paraAnim, false);
  SetShown(_panelRating, true);
  // The prompt's first showing in this menu counts as its opening.
  if (!_openedOnce) {
    _openedOnce = true;
    MMFireBaseData::LogEventOpeningPopup("SceneMenu", "PupRat", "Opening", 1);
  }
}

void MMPopupRating::Show() {
  PlayButtonSound();
  ShowPrompt();
  MMFireBaseData::LogEventAtScene("SceneMenu", "BtnRating", "ClickBtn", 1);
}

void MMPopupRating::CheckShow() {
  // A counter of 2 stays quiet and 3 shows the prompt; the -1 left by RateClick can never pass
  // this test.
  if (MMDataManager::Instance().RatingTimeOpen() > 2) ShowPrompt();
}

void MMPopupRating::RateClick() {
  // Must be stored before CloseNotBtn runs, which would otherwise reset the counter to 0 and let
  // the prompt return. It is stored even when there is no current application to open the page.
  MMDataManager::Instance().RatingTimeOpen(-1);
  if (engine::Application* app = engine::Application::Current()) {
    app->OpenURL(StorePageAddress());
  }
  MMFireBaseData::LogEventAtPopup("SceneMenu", "PupRat", "BtnRating", "ClickBtn", 1);
  CloseNotBtn();
}

void MMPopupRating::LaterClick() {
  PlayButtonSound();
  MMFireBaseData::LogEventAtPopup("SceneMenu", "PupRat", "BtnRtingLate", "ClickBtn", 1);
  CloseNotBtn();
}

void MMPopupRating::Close() {
  CloseNotBtn();
  MMFireBaseData::LogEventAtPopup("SceneMenu", "PupRat", "BtnBk", "ClickBtn", 1);
}

void MMPopupRating::CloseNotBtn() {
  if (_animRatting) _animRatting->SetBool(_paraAnim, true);
  PlayButtonSound();
  // The panel stays active for kCloseDelay so that the closing animation can be seen; Restart
  // keeps a single hide pending.
  _closing.Restart(_HideLater());
  MMDataManager& data = MMDataManager::Instance();
  if (data.RatingTimeOpen() != -1) {
    data.RatingTimeOpen(0);
    data.TimePlayRating(engine().localClock().NowTicks());
  }
}

engine::Sequence MMPopupRating::_HideLater() {
  co_await engine::WaitRealtime(kCloseDelay);
  SetShown(_panelRating, false);
}

int MMPopupRating::OneDay() {
  MMDataManager& data = MMDataManager::Instance();
  const std::int64_t now = engine().localClock().NowTicks();
  // A stored 0 stands for "no moment yet", so counting begins with this call.
  if (data.TimePlayRating() == 0) {
    data.TimePlayRating(now);
    return 0;
  }
  // The division drops the part day: 36 hours are 1,296,000,000,000 ticks, which gives 1.
  return static_cast<int>((now - data.TimePlayRating()) / TicksInSecond);
}

std::string MMPopupRating::StorePageAddress() const {
  return GameLinks::Read(engine().options().contentDir).StorePage();
}

}  // namespace ZOLT::MARBLE
