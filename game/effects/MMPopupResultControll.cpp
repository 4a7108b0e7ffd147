/*
 * Opens the win or lose screen over the shared backdrop and handles the buttons on both. WinGame
 * and LoseGame store the level that ended, and Restart and Next level work from that stored value,
 * so one of the two must run before those buttons are used. Each handler hides the banner, logs
 * the click and plays the sound before it changes scene. Scene changes go through MMButtonManager
 * when there is one, and straight to the scene loader otherwise.
 */
#include "game/effects/MMPopupResultControll.h"

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "game/adventure/MMResultAdventure.h"
#include "game/content/IOManager.h"
#include "game/data/MMDataManager.h"
#include "game/data/MMReadDataJson.h"
#include "game/economy/MMAdsManager.h"
#include "game/effects/MMPopupGameResult.h"
#include "game/effects/MMPopupResultLose.h"
#include "game/menu/MMButtonManager.h"
#include "game/menu/MMSound.h"
#include "game/services/MMFireBaseData.h"
#include "game/tutorial/MMPopup_Tutorial.h"

namespace ZOLT::MARBLE {

namespace {

// These are 0-based level indexes compared with _levelCurent: 99 is level 100, 18 is level 19 and
// 8 is level 9.
constexpr int kLevel100 = 99;
constexpr int kLevelBoomTutorial = 18;
constexpr int kLevelDestroyTutorial = 8;
constexpr const char* kPlacementResult = "result";

void ButtonSound() {
  MMSound::Play(MUSIC::BUTTON);
}

// Adds the same handler to each button in the list, because several screens can have their own
// copy of a button. Empty entries are skipped.
void Wire(const std::vector<engine::ui::Button*>& buttons, const std::function<void()>& handler) {
  for (engine::ui::Button* b : buttons) {
    if (b) b->onClick().AddListener(handler);
  }
}

}  // namespace

void MMPopupResultControll::Bind(engine::Fields& f) {
  f("_popupWin", _popupWin);
  f("_popupLose", _popupLose);
  f("_panelResult", _panelResult);
  f("_resultWin", _resultWin);
  f("_resultAdventureWin", _resultAdventureWin);
  f("_resultLose", _resultLose);
  f("_tutorial", _tutorial);
  f("_buttonManager", _buttonManager);
  f("_btnsMenu", _btnsMenu);
  f("_btnsRestart", _btnsRestart);
  f("_btnsNext", _btnsNext);
}

void MMPopupResultControll::Awake() {
  if (!_buttonManager) _buttonManager = engine().FindObjectOfType<MMButtonManager>(true);
  MMDataManager::Instance().ISENDMAP(true);
  Wire(_btnsMenu, [this] { OnClickMenu(); });
  Wire(_btnsRestart, [this] { OnClickRestart(); });
  Wire(_btnsNext, [this] { OnClickNextLevel(); });
}

void MMPopupResultControll::WinGame(int level) {
  if (_popupWin) _popupWin->SetActive(true);
  if (_panelResult) _panelResult->SetActive(true);
  _levelCurent = level;
}

void MMPopupResultControll::LoseGame(int level) {
  if (_popupLose) _popupLose->SetActive(true);
  if (_panelResult) _panelResult->SetActive(true);
  _levelCurent = level;
}

void MMPopupResultControll::_LoadGameScene() {
  if (_buttonManager) {
    _buttonManager->LoadGameScene();
  } else {
    engine::log::Warn(
        "[MMPopupResultControll] - [LoadGameScene] - no MMButtonManager; loading directly");
    // The fallback names the loading scene, not the game scene.
    engine().scenes().LoadScene("LoadScene");
  }
}

void MMPopupResultControll::OnClickMenu() {
  MMAdsManager::HideBanner();
  MMFireBaseData::LogEventAtPopup("SceneGPlay", "PupResl", "BtnBMenu", "ClickBtn", 1);
  ButtonSound();
  if (_buttonManager) {
    _buttonManager->ClickBackMenu();
  } else {
    engine::log::Warn(
        "[MMPopupResultControll] - [OnClickMenu] - no MMButtonManager; loading directly");
    engine().scenes().LoadScene("MenuScene");
  }
}

void MMPopupResultControll::OnClickRestart() {
  MMAdsManager::HideBanner();
  MMFireBaseData::LogEventAtPopup("SceneGPlay", "PupResl", "BtnRest", "ClickBtn", 1);
  ButtonSound();
  MMAdsManager::ShowInterstitial(kPlacementResult);
  // The level is stored before the load because components of the game scene, such as
  // MMScaleBackGroundGameplay, read LevelMain() in their Awake.
  MMDataManager::Instance().LevelMain(_levelCurent);
  _LoadGameScene();
}

void MMPopupResultControll::OnClickNextLevel() {
  MMAdsManager::HideBanner();
  MMFireBaseData::LogEventAtPopup("SceneGPlay", "PupResl", "BtnNxLevel", "ClickBtn", 1);
  ButtonSound();
  const int next = _levelCurent + 1;
  // No star on the next level is taken to mean that it has not been won yet. Replaying level 9
  // after winning level 10 therefore skips the tutorial and loads the game.
  const bool nextHasStar = MMDataManager::Instance().getSaveGameLevel(next).Star > 0;
  // Decided before the next game loads: the loading scene reads the flag.
  if (MMReadDataJson* catalogue = MMReadDataJson::Instance()) catalogue->UpdateRulesMarbles(next);

  // The four outcomes exclude each other. For example, index 8 with no star on index 9 opens the
  // Destroy tutorial, while index 8 with a star there, or with no tutorial popup set, falls
  // through to the plain load.
  if (_levelCurent == kLevel100) {
    CORE::IOManager::Instance().Set("FlagSucces100", true, true);
    _LoadGameScene();
    MMAdsManager::ShowInterstitial(kPlacementResult);
  } else if (_levelCurent == kLevelBoomTutorial && !nextHasStar && _tutorial) {
    _tutorial->_BtnTutorialBoom();
    // This branch loads no scene; the result screens' controller is switched off once the tutorial
    // has been opened.
    gameObject().SetActive(false);
  } else if (_levelCurent == kLevelDestroyTutorial && !nextHasStar && _tutorial) {
    _tutorial->_BtnTutorialDestroy();
    gameObject().SetActive(false);
  } else {
    _LoadGameScene();
    MMAdsManager::ShowInterstitial(kPlacementResult);
  }
}

}  // namespace ZOLT::MARBLE
