/*
 * Shows the outcome of a tutorial game and offers the ways on from it: the menu, another try or
 * the next game. Show opens the panel and fills in the item by the tutorial kind; a loss also
 * swaps the result text for the lose object. The buttons wired in Awake each hide the banner, play
 * the click sound, log the click and ask for a scene. Going to the next game first brings the
 * marble rules in line with the stored level.
 */
#include "game/tutorial/MMTutorialResult.h"

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/MMDataManager.h"
#include "game/data/MMReadDataJson.h"
#include "game/economy/MMAdsManager.h"
#include "game/menu/MMButtonManager.h"
#include "game/menu/MMSound.h"
#include "game/services/MMFireBaseData.h"

namespace ZOLT::MARBLE {

namespace {

// Openings and clicks share this call and are told apart by the action, "ShowPup" or "ClickBtn".
void LogPopup(const char* button, const char* action) {
  MMFireBaseData::LogEventAtPopup("SceneTutorial", "PupResl", button, action, 1);
}

}  // namespace

void MMTutorialResult::Bind(engine::Fields& f) {
  f("_txtresult", _txtresult);
  f("_information1", _information1);
  f("_information2", _information2);
  f("_imaDestroy", _imaDestroy);
  f("_imaBoom", _imaBoom);
  f("_imaItem", _imaItem);
  f("_panelResultTutorial", _panelResultTutorial);
  f("_ImaLose", _ImaLose);
  f("_btnBackMenu", _btnBackMenu);
  f("_btnRetryTutorial", _btnRetryTutorial);
  f("_btnNextLevel", _btnNextLevel);
}

void MMTutorialResult::Awake() {
  MMDataManager::Instance().ISENDMAP(true);
  if (_btnBackMenu) _btnBackMenu->onClick().AddListener([this] { _BtnBackMenu(); });
  if (_btnRetryTutorial) _btnRetryTutorial->onClick().AddListener([this] { _BtnRetryTutorial(); });
  if (_btnNextLevel) _btnNextLevel->onClick().AddListener([this] { _BtnClickNextLevel(); });
}

void MMTutorialResult::Show(RESULT result, std::int32_t flagTutorial) {
  // Made before the scene manager first ran, which cleared the flag: a shown result sets it.
  MMDataManager::Instance().ISENDMAP(true);
  // A shown result sends two events: this general one, then one for its outcome, so a win logs
  // "ShowResu" and "ShowWin".
  LogPopup("ShowResu", "ShowPup");
  switch (result) {
    case RESULT::WIN:
      LogPopup("ShowWin", "ShowPup");
      if (_panelResultTutorial) _panelResultTutorial->SetActive(true);
      _FillItem(flagTutorial);
      break;
    case RESULT::LOSE:
      if (_panelResultTutorial) _panelResultTutorial->SetActive(true);
      // The win branch touches neither this text nor the lose object, so the panel as laid out in
      // the scene has to be the winning look.
      if (_txtresult) _txtresult->gameObject().SetActive(false);
      if (_ImaLose) _ImaLose->SetActive(true);
      _FillItem(flagTutorial);
      LogPopup("ShowLose", "ShowPup");
      break;
  }
}

void MMTutorialResult::_FillItem(std::int32_t flagTutorial) {
  // The same test as in MMPanelBeginTutorial: 1 is Destroy, while 2 or any other value fills in
  // Boom, so both panels name the same item for the same kind.
  const bool destroy = flagTutorial == 1;
  if (_imaItem) _imaItem->SetSprite(destroy ? _imaDestroy : _imaBoom);
  if (_information1) _information1->SetText(destroy ? kDestroyText : kBoomText);
}

void MMTutorialResult::_BtnBackMenu() {
  MMAdsManager::HideBanner();
  MMSound::Play(MUSIC::BUTTON);
  engine().scenes().LoadScene("MenuScene");
  LogPopup("BtnBMenu", "ClickBtn");
}

void MMTutorialResult::_BtnRetryTutorial() {
  MMAdsManager::HideBanner();
  MMSound::Play(MUSIC::BUTTON);
  // The stored tutorial kind is left alone here, so unless other code changes it the reloaded
  // scene teaches the same item.
  engine().scenes().LoadScene("TutorialScene");
  LogPopup("BtnRest", "ClickBtn");
}

void MMTutorialResult::_BtnClickNextLevel() {
  MMAdsManager::HideBanner();
  LogPopup("BtnNxLevel", "ClickBtn");
  MMSound::Play(MUSIC::BUTTON);
  // The loading scene opens the classic or the adventure game by the flag: the stored level's
  // rule decides it, as after a classic win.
  if (MMReadDataJson* catalogue = MMReadDataJson::Instance()) {
    // Has to run before either load below. With no catalogue the step is skipped and the load goes
    // ahead on the rules already in force.
    catalogue->UpdateRulesMarbles(MMDataManager::Instance().LevelMain());
  }
  if (auto* buttons = engine().FindObjectOfType<MMButtonManager>(true)) {
    buttons->LoadGameScene();
  } else {
    // The player is still taken on when no MMButtonManager is found; the warning records that the
    // usual route was not used.
    engine::log::Warn(
        "[MMTutorialResult] - [_BtnClickNextLevel] - no MMButtonManager; loading directly");
    engine().scenes().LoadScene("LoadScene");
  }
}

}  // namespace ZOLT::MARBLE
