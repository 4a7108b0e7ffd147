/*
 * Turns the button presses of the menu and game scenes into scene changes, panel switches and
 * logged events. Awake attaches a handler to each button the scene has bound, so one component
 * serves both kinds of scene. Handlers that leave for the menu end in LoadAsyncScene, where the
 * _isClick latch lets the first request through and drops later ones. Two more flags hold back
 * repeats in the same way: _minusHeart for the life charge and i for the unlock hint.
 */
#include "game/menu/MMButtonManager.h"

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/content/SceneLoaders.h"
#include "game/data/MMDataManager.h"
#include "game/economy/MMAdsManager.h"
#include "game/economy/MMSpinController.h"
#include "game/effects/MMPopupUnfinishedGame.h"
#include "game/gameplay/MMMablesController.h"
#include "game/menu/MMSound.h"
#include "game/services/MMFireBaseData.h"

namespace ZOLT::MARBLE {

namespace {

constexpr const char* kLoadScene = "LoadScene";
constexpr const char* kMenuScene = "MenuScene";

// A null button is skipped, so a scene may bind just the buttons it has.
void Wire(engine::ui::Button* button, std::function<void()> handler) {
  if (button) button->onClick().AddListener(std::move(handler));
}

}  // namespace

void MMButtonManager::Bind(engine::Fields& f) {
  f("_PanelLuotChoi", _PanelLuotChoi);
  f("_panelQuit", _panelQuit);
  f("_panelshop", _panelshop);
  f("_BlackBackGround", _BlackBackGround);
  f("_popupRating", _popupRating);
  f("_unfinishedGame", _unfinishedGame);
  f("_panelSpin", _panelSpin);
  f("_talkUnlock", _talkUnlock);
  f("_btnPlusHeart", _btnPlusHeart);
  f("_btnPlusGold", _btnPlusGold);
  f("_imaBtnPlusheart", _imaBtnPlusheart);
  f("_imaBtnPlusGold", _imaBtnPlusGold);
  f("_btnLoadGameScene", _btnLoadGameScene);
  f("_btnClickBackMenu", _btnClickBackMenu);
  f("_btnRestartGame", _btnRestartGame);
  f("_btnBackMenu", _btnBackMenu);
  f("_btnOffPanelLuotChoi", _btnOffPanelLuotChoi);
  f("_btnGetMore", _btnGetMore);
  f("_btnShop", _btnShop);
  f("_btnCloseShop", _btnCloseShop);
  f("_btnPanelSpin", _btnPanelSpin);
  f("_btnQuit", _btnQuit);
}

void MMButtonManager::Awake() {
  // Only the classic controller exists so far; an adventure game scene would hold its own.
  _controller = engine().FindObjectOfType<MMMablesController>(true);
  Wire(_btnLoadGameScene, [this] { LoadGameScene(); });
  Wire(_btnClickBackMenu, [this] { ClickBackMenu(); });
  Wire(_btnRestartGame, [this] { _BtnRestartGame(); });
  Wire(_btnBackMenu, [this] { _BtnBackMenu(); });
  Wire(_btnOffPanelLuotChoi, [this] { OffPanelLuotChoi(); });
  Wire(_btnGetMore, [this] { _GetMore(); });
  Wire(_btnShop, [this] { _Shop(); });
  Wire(_btnCloseShop, [this] { _CloseShop(); });
  Wire(_btnPanelSpin, [this] { _BtnPanelSpin(); });
  Wire(_btnQuit, [this] { _Quit(); });
}

// The cover goes up at once and _WaitBlackGround takes it down later. Clearing _isClick here opens
// the latch that LoadAsyncScene closes.
void MMButtonManager::Start() {
  if (_BlackBackGround) {
    _BlackBackGround->SetActive(true);
    StartSequence(_WaitBlackGround());
  }
  _isClick = false;
}

void MMButtonManager::Update() {
  if (_panelQuit && engine().input().GetKey(engine::Key::Escape)) {
    SoundClick();
    _panelQuit->SetActive(true);
  }
}

void MMButtonManager::SoundClick() {
  MMSound::Play(MUSIC::BUTTON);
}

// The popup pointer is part of the condition, so callers may dereference _unfinishedGame without a
// check of their own once this returns true.
bool MMButtonManager::_GameStillRunning() const {
  return _controller && !_controller->IsEndGame && _unfinishedGame;
}

// A running game hands the decision to the popup. Otherwise the load goes directly to the scene
// manager, and _isClick is neither checked nor set.
void MMButtonManager::LoadGameScene() {
  if (_GameStillRunning()) {
    _unfinishedGame->_BtnRestart();
    return;
  }
  engine().scenes().LoadScene(kLoadScene);
}

void MMButtonManager::ClickBackMenu() {
  MMAdsManager::HideBanner();
  SoundClick();
  if (_GameStillRunning()) {
    _unfinishedGame->_BtnBackMenu();
    return;
  }
  LoadAsyncScene(kMenuScene);
}

// The flag is set with the first charge and stays set, so pressing Restart and then Back in the
// same scene costs one life, not two.
void MMButtonManager::_ChargeLeaveLife() {
  if (_minusHeart) return;
  _minusHeart = true;
  MMDataManager& data = MMDataManager::Instance();
  data.Live(data.Live() - 1);
}

void MMButtonManager::_BtnRestartGame() {
  MMAdsManager::HideBanner();
  MMFireBaseData::LogEventAtPopup("SceneGPlay", "PupSet", "BtnRest", "ClickBtn", 1);
  SoundClick();
  _ChargeLeaveLife();
  // The count is read after the charge. A player who came with 2 lives has 1 left and restarts;
  // one who came with 1 has 0 and is sent to the menu.
  if (MMDataManager::Instance().Live() > 0) {
    MMAdsManager::ShowInterstitial("restart");
    engine().scenes().LoadScene(kLoadScene);
  } else {
    LoadAsyncScene(kMenuScene);
  }
}

void MMButtonManager::_BtnBackMenu() {
  MMAdsManager::HideBanner();
  MMFireBaseData::LogEventAtPopup("SceneGPlay", "PupSet", "BtnBMenu", "ClickBtn", 1);
  SoundClick();
  _ChargeLeaveLife();
  LoadAsyncScene(kMenuScene);
}

void MMButtonManager::OffPanelLuotChoi() {
  SoundClick();
  if (_PanelLuotChoi) _PanelLuotChoi->SetActive(false);
}

void MMButtonManager::_GetMore() {
  SoundClick();
  if (_PanelLuotChoi) _PanelLuotChoi->SetActive(false);
  if (_panelshop) _panelshop->SetActive(true);
}

void MMButtonManager::_Shop() {
  SoundClick();
  if (_panelshop) _panelshop->SetActive(true);
  MMFireBaseData::LogEventAtScene("SceneMenu", "BtnShop", "ClickBtn", 1);
}

void MMButtonManager::_CloseShop() {
  SoundClick();
  if (_panelshop) _panelshop->SetActive(false);
}

void MMButtonManager::_BtnPanelSpin() {
  SoundClick();
  MMFireBaseData::LogEventAtScene("SceneMenu", "BtnSpin", "ClickBtn", 1);
  // The level index is 0-based, so index 28 is the 29th level. One star is enough.
  if (MMDataManager::Instance().getSaveGameLevel(kSpinUnlockLevel).Star > 0) {
    const engine::Color grey{0.4f, 0.4f, 0.4f, 1.0f};
    if (_btnPlusHeart) _btnPlusHeart->SetActive(false);
    if (_btnPlusGold) _btnPlusGold->SetActive(false);
    if (_imaBtnPlusheart) _imaBtnPlusheart->SetColor(grey);
    if (_imaBtnPlusGold) _imaBtnPlusGold->SetColor(grey);
    if (_panelSpin) {
      _panelSpin->SetActive(true);
      if (auto* spin = _panelSpin->GetComponent<MMSpinController>()) spin->_ReturnSpin();
    }
    return;
  }
  // A press during the hint stops here until _WaitTalkUnlock clears the flag. Without it, each
  // press would start another wait, and the first to finish would hide the hint too early for the
  // later ones.
  if (i) return;
  i = true;
  StartSequence(_WaitTalkUnlock(_talkUnlock));
}

void MMButtonManager::_Quit() {
  MMDataManager& data = MMDataManager::Instance();
  MMFireBaseData::LogEventUserProperty("TotalBeginMapClassic", data.TotalTimesBeginAllMap());
  MMFireBaseData::LogEventUserProperty("TotalAllMapClassLose", data.TotalTimesLoseAllMap());
  engine().Quit();
}

// The latch covers every scene name, so a second press during a load starts neither another load
// nor another interstitial request.
void MMButtonManager::LoadAsyncScene(const std::string& sceneName) {
  if (_isClick) return;
  _isClick = true;
  StartSequence(_LoadAsyncScene(sceneName));
}

// The name is taken by value because the sequence outlives the call that started it; a reference
// could dangle after the first co_await.
engine::Sequence MMButtonManager::_LoadAsyncScene(std::string sceneName) {
  const std::shared_ptr<engine::AsyncOperation> op = engine().scenes().LoadSceneAsync(sceneName);
  // Activation is held back so that the loop below picks the moment the new scene takes over.
  op->allowSceneActivation = false;
  const bool menu = sceneName == kMenuScene;
  while (!op->isDone()) {
    // Testing allowSceneActivation makes this branch run once, although the loop comes round every
    // frame, so the interstitial is requested a single time.
    if (!op->allowSceneActivation && op->progress() >= SceneLoaders::kActivationProgress) {
      op->allowSceneActivation = true;
      if (menu) MMAdsManager::ShowInterstitial("menu");
    }
    co_await engine::NextFrame();
  }
  // The error is looked at after the operation reports done, when the outcome is settled.
  if (!op->error().empty()) {
    engine::log::Error("[MMButtonManager] - [LoadAsyncScene] - cannot open the scene '{}': {}",
                       op->sceneName(), op->error());
  }
}

engine::Sequence MMButtonManager::_WaitBlackGround() {
  co_await engine::Wait(kBlackBackGroundSeconds);
  if (_BlackBackGround) _BlackBackGround->SetActive(false);
}

// With no hint object the wait still runs and i is still cleared at the end, so the button answers
// again after the same delay.
engine::Sequence MMButtonManager::_WaitTalkUnlock(engine::GameObject* talk) {
  if (talk) talk->SetActive(true);
  co_await engine::Wait(kTalkUnlockSeconds);
  if (talk) talk->SetActive(false);
  i = false;
}

}  // namespace ZOLT::MARBLE
