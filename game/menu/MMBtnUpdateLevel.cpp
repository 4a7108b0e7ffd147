/*
 * Runs a button that offers a content update, starts its download and shows how it ended, with
 * `_stateButtonUpdate` deciding what a tap does. OnEnable asks the services whether there is an
 * update and hides the button if not. BtnUpdate, linked to the click in Awake, acts on the state,
 * while UpdateFailed, ShowError and UpdateResources change it from outside the tap.
 */
#include "game/menu/MMBtnUpdateLevel.h"

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/content/MMDownLoadSceneManager.h"
#include "game/content/SceneLoaders.h"
#include "game/data/MMReadDataJson.h"
#include "game/gameplay/MMGamePlayManager.h"
#include "game/services/MMFireBaseData.h"

namespace ZOLT::MARBLE {

engine::WeakRef<MMBtnUpdateLevel> MMBtnUpdateLevel::_instance;

MMBtnUpdateLevel* MMBtnUpdateLevel::Instance() {
  if (!engine::Engine::HasCurrent()) return nullptr;
  engine::Engine& eng = engine::Engine::Current();
  // The remembered object counts only while it belongs to the current engine; otherwise the search
  // runs again and its result replaces it.
  if (MMBtnUpdateLevel* live = _instance.get(); live && &live->engine() == &eng) return live;
  MMBtnUpdateLevel* found = eng.FindObjectOfType<MMBtnUpdateLevel>(true);
  _instance = found;
  return found;
}

void MMBtnUpdateLevel::Bind(engine::Fields& f) {
  f("_imaGotUpdate", _imaGotUpdate);
  f("_imaUpdating", _imaUpdating);
  f("_imaUpdateComplete", _imaUpdateComplete);
  f("_imaTxt", _imaTxt);
  f("_anim", _anim);
}

void MMBtnUpdateLevel::Awake() {
  _instance = this;
  if (auto* button = GetComponent<engine::ui::Button>()) {
    button->onClick().AddListener([this] { BtnUpdate(); });
  }
}

void MMBtnUpdateLevel::OnDestroy() {
  // Only the registered object clears the reference, so destroying another copy leaves it in
  // place.
  if (_instance.get() == this) _instance = nullptr;
}

void MMBtnUpdateLevel::OnEnable() {
  const MMFireBaseData* services = MMFireBaseData::Instance();
  if (services && services->updateVersion() == MMFireBaseData::UpdateVersion::Update) {
    _stateButtonUpdate = StateButton::Update;
    _GotUpdateLook();
  } else {
    _stateButtonUpdate = StateButton::Unknown;
    gameObject().SetActive(false);
  }
}

void MMBtnUpdateLevel::_Look(const std::shared_ptr<engine::Sprite>& label, bool bounce) {
  // A missing label picture keeps the one on show, but the bounce is still set.
  if (_imaTxt && label) _imaTxt->SetSprite(label);
  if (_anim) _anim->SetBool("jum", bounce);
}

void MMBtnUpdateLevel::BtnUpdate() {
  switch (_stateButtonUpdate) {
    case StateButton::Error:
      // The tap after an error only brings the offer back; it takes another tap to start the
      // download.
      _stateButtonUpdate = StateButton::Update;
      _GotUpdateLook();
      break;
    case StateButton::Update:
      // State and look change before the call, so anything DownloadFile reports back at once is
      // not overwritten here.
      _stateButtonUpdate = StateButton::Updating;
      _UpdatingLook();
      if (MMFireBaseData* services = MMFireBaseData::Instance()) services->DownloadFile();
      break;
    case StateButton::Updating:
      // Taps during a download are ignored, so they do not ask for a second one.
      break;
    case StateButton::Play:
      _menuLoad.Restart(SceneLoaders::Quick(
          SceneLoaders::SceneName(MMDownLoadSceneManager::SceneMenu, kMenuScene)));
      break;
    case StateButton::Unknown:
      engine::log::Info("[MMBtnUpdateLevel] - Don't version update!");
      break;
  }
}

void MMBtnUpdateLevel::UpdateCompleted() {
  // Changes the look alone; the state moves to Play in UpdateResources.
  _Look(_imaUpdateComplete, false);
}

void MMBtnUpdateLevel::UpdateFailed() {
  _stateButtonUpdate = StateButton::Update;
  _GotUpdateLook();
  _stateButtonUpdate = StateButton::Updating;
  _UpdatingLook();
  // A download still under way goes on (one at a time); else this starts the next one.
  if (MMFireBaseData* services = MMFireBaseData::Instance()) services->DownloadFile();
}

void MMBtnUpdateLevel::ShowError() {
  _stateButtonUpdate = StateButton::Error;
  _Look(_imaGotUpdate, false);
}

void MMBtnUpdateLevel::UpdateResources() {
  if (MMReadDataJson* catalogue = MMReadDataJson::Instance()) catalogue->InitDataMarble();
  UpdateCompleted();
  // During a game the menu is not loaded: the label shows the finished look and the state stays as
  // it was.
  if (MMGamePlayManager::getInstance().GamePlaying) return;
  // Set before the load starts, so a tap from now on restarts the menu load and not the download.
  _stateButtonUpdate = StateButton::Play;
  _menuLoad.Restart(
      SceneLoaders::Quick(SceneLoaders::SceneName(MMDownLoadSceneManager::SceneMenu, kMenuScene)));
}

}  // namespace ZOLT::MARBLE
