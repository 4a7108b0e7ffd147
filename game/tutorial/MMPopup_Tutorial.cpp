#include "game/tutorial/MMPopup_Tutorial.h"

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/menu/MMButtonManager.h"
#include "game/menu/MMSound.h"
#include "game/services/MMFireBaseData.h"

namespace ZOLT::MARBLE {

void MMPopup_Tutorial::Bind(engine::Fields& f) {
  f("_panelTutorial", _panelTutorial);
  f("_btnPlayTutorialBoom", _btnPlayTutorialBoom);
  f("_btnPlayTutorialDestroy", _btnPlayTutorialDestroy);
  f("_txtInformation1", _txtInformation1);
  f("_btnEndPanel", _btnEndPanel);
}

void MMPopup_Tutorial::Awake() {
  if (_btnEndPanel) _btnEndPanel->onClick().AddListener([this] { _BtnEndPanel(); });
}

void MMPopup_Tutorial::_Open(bool destroy) {
  MMSound::Play(MUSIC::BUTTON);
  if (_panelTutorial) _panelTutorial->SetActive(true);
  if (_btnPlayTutorialBoom) _btnPlayTutorialBoom->SetActive(!destroy);
  if (_btnPlayTutorialDestroy) _btnPlayTutorialDestroy->SetActive(destroy);
  _shownItem = destroy ? "Destroy" : "Boom";
  if (_txtInformation1) {
    _txtInformation1->SetText(destroy ? "New item: Destroy. Tap it before a shot to use it."
                                      : "New item: Boom. Tap it before a shot to use it.");
  }
  MMFireBaseData::LogEventAtScene("SceneMenu", destroy ? "BtnTutoDestroy" : "BtnTutoBoom",
                                  "ClickBtn", 1);
}

void MMPopup_Tutorial::_BtnTutorialDestroy() { _Open(true); }

void MMPopup_Tutorial::_BtnTutorialBoom() { _Open(false); }

void MMPopup_Tutorial::_BtnEndPanel() {
  MMSound::Play(MUSIC::BUTTON);
  MMFireBaseData::LogEventAtPopup("SceneGPlay", "PopupTutorial", "BtnBk", "ClickBtn", 1);
  if (auto* buttons = engine().FindObjectOfType<MMButtonManager>(true)) buttons->LoadGameScene();
}

}  // namespace ZOLT::MARBLE
