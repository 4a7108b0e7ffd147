/*
 * Pauses and resumes a game scene by combining an animated panel with the engine's time scale.
 * Opening and closing each act at once and leave one delayed step behind: stopping time after an
 * opening, hiding the panel after a closing. Both first cancel whatever step is still pending, so
 * quick taps can't let an old step undo a newer one. The back key goes through the same button
 * handlers as a tap, which choose the variant for the scene's controller.
 */
#include "game/effects/MMPopupGamePause.h"

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/adventure/MMarbleAdventureController.h"
#include "game/economy/MMAdsManager.h"
#include "game/gameplay/MMGamePlayManager.h"
#include "game/gameplay/MMMablesController.h"
#include "game/services/MMFireBaseData.h"
#include "game/services/MMGameTime.h"
#include "game/tutorial/MMMablesTutorialController.h"

namespace ZOLT::MARBLE {

namespace {

// Climbs from the hit object through its parents, so a hit on a label or icon inside the button
// counts as the button. A null hit, meaning nothing was found, gives false.
bool IsSelfOrChild(const engine::GameObject* hit, const engine::GameObject& button) {
  for (const engine::GameObject* o = hit; o != nullptr;
       o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr) {
    if (o == &button) return true;
  }
  return false;
}

// A key must not reach a button a finger could not: one hidden, switched off or covered by
// a panel drawn over it (which is how a result screen or a question blocks the pause).
bool Tappable(engine::ui::Button* button) {
  if (!button || !button->isActiveAndEnabled() || !button->IsInteractable()) return false;
  const auto* rect = button->gameObject().GetComponent<engine::ui::RectTransform>();
  const engine::EventSystem* events = engine::EventSystem::current();
  // Without a rectangle or an event system, covering can't be tested, so the button's own state
  // decides.
  if (!rect || !events) return true;
  // Only the centre of the button is probed: a panel over its edge doesn't block the key, one over
  // its middle does.
  return IsSelfOrChild(events->RaycastUi(rect->screenRect().center()), button->gameObject());
}

}  // namespace

void MMPopupGamePause::Bind(engine::Fields& f) {
  f("_PanelPause", _PanelPause);
  f("_animPause", _animPause);
  f("_isGamePlay", _isGamePlay);
  f("_controller", _controller);
  f("_controllerTutorial", _controllerTutorial);
  f("_controllerAdventure", _controllerAdventure);
  f("_btnShow", _btnShow);
  f("_btnClose", _btnClose);
  f("_btnBackMenuTutorial", _btnBackMenuTutorial);
  f("_btnRestarTutorial", _btnRestarTutorial);
}

void MMPopupGamePause::Awake() {
  _paraAnim = "Panel_Pause";
  // The order matters: the scene's animator goes into Anim first, because the base class looks one
  // up only when Anim is null. The result is then copied back, so both fields name the same
  // animator.
  if (_animPause) Anim = _animPause;
  MMPopup::Awake();
  if (!_animPause) _animPause = Anim;
  if (!_controllerAdventure) {
    _controllerAdventure = engine().FindObjectOfType<MMarbleAdventureController>(true);
  }
  if (!_controllerTutorial) {
    _controllerTutorial = engine().FindObjectOfType<MMMablesTutorialController>(true);
  }
  // The classic controller is searched for only when neither of the other two was set or found.
  if (!_controller && !_controllerAdventure && !_controllerTutorial) {
    _controller = engine().FindObjectOfType<MMMablesController>(true);
  }
  if (_btnShow) {
    _btnShow->onClick().AddListener([this] {
      // The controller is tested at each click, and the tutorial's comes first, so it wins if an
      // adventure controller is present too.
      if (_controllerTutorial) {
        ShowAtTototial();
      } else if (_controllerAdventure) {
        ShowAtAventure();
      } else {
        Show();
      }
    });
  }
  if (_btnClose) _btnClose->onClick().AddListener([this] { Close(); });
  if (_btnBackMenuTutorial) {
    _btnBackMenuTutorial->onClick().AddListener([this] { _BackMenuTutorial(); });
  }
  if (_btnRestarTutorial) {
    _btnRestarTutorial->onClick().AddListener([this] { _RestarTutorial(); });
  }
}

void MMPopupGamePause::Start() {
  // The bool means closing, so false is the open state, the reverse of "Open" in the base class.
  if (_animPause) _animPause->SetBool(_paraAnim, false);
}

void MMPopupGamePause::Update() {
  if (engine().input().GetKeyDown(engine::Key::Escape)) Back();
}

void MMPopupGamePause::Back() {
  // A panel still playing its closing animation counts as closed: Back opens it again, as a
  // tap on the pause button would.
  const bool open = _PanelPause && _PanelPause->activeInHierarchy() && !_hidePanel.running();
  engine::ui::Button* button = open ? _btnClose : _btnShow;
  // Invokes the click event instead of calling Show or Close, so the key runs exactly the
  // listeners a tap would.
  if (Tappable(button)) button->onClick().Invoke();
}

void MMPopupGamePause::Show() {
  // A missing controller counts as a game still running, so the popup opens.
  if (_controller && _controller->IsEndGame) return;
  _Open(true);
}

void MMPopupGamePause::ShowAtTototial() {
  if (_controllerTutorial && _controllerTutorial->IsEndGame) return;
  _Open(true);
}

void MMPopupGamePause::ShowAtAventure() {
  if (_controllerAdventure && _controllerAdventure->IsEndGame) return;
  _Open(false);
}

// Cancels both delayed steps. Without this, closing 0.1 s after opening would let time stop 0.2 s
// later with the panel gone, and reopening 0.1 s after closing would hide the panel again 0.15 s
// later.
void MMPopupGamePause::_StopPending() {
  _stopTime.Stop();
  _hidePanel.Stop();
}

void MMPopupGamePause::_Open(bool log) {
  MMGamePlayManager::getInstance().GamePause = true;
  if (MMGameTime* hooks = MMGameTime::Instance()) hooks->_Plus1();
  if (log) {
    if (_isGamePlay) {
      MMFireBaseData::LogEventAtScene("SceneGPlay", "BtnSetting", "ClickBtn", 1);
    } else {
      MMFireBaseData::LogEventAtScene("SceneTutorial", "BtnTutoSetting", "ClickBtn", 1);
    }
  }
  PlayButtonSound();
  _StopPending();
  // Opened again before its closing finished: the closing look must not stay.
  if (_animPause) _animPause->SetBool(_paraAnim, false);
  if (_PanelPause) _PanelPause->SetActive(true);
  _stopTime.Restart(_StopTime());
}

void MMPopupGamePause::Close() {
  MMFireBaseData::LogEventAtPopup(_isGamePlay ? "SceneMenu" : "SceneTutorial", "PupSet", "BtnBk",
                                  "ClickBtn", 1);
  PlayButtonSound();
  _StopPending();
  // Time has to run again before the hiding step starts, since its wait counts game time and would
  // not end at scale 0.
  engine().clock().SetTimeScale(1.0f);
  if (_animPause) _animPause->SetBool(_paraAnim, true);
  _hidePanel.Restart(_HidePanel());
  // GamePause stays set: the play time of a paused game is not recorded.
}

void MMPopupGamePause::_BackMenuTutorial() {
  MMAdsManager::HideBanner();
  PlayButtonSound();
  // The time scale belongs to the engine's clock, not to this popup, so the 0 left by an open
  // pause is undone before the scene changes.
  engine().clock().SetTimeScale(1.0f);
  engine().scenes().LoadScene("MenuScene");
  MMFireBaseData::LogEventAtPopup("SceneTutorial", "PupSet", "BtnBMenu", "ClickBtn", 1);
}

void MMPopupGamePause::_RestarTutorial() {
  MMAdsManager::HideBanner();
  PlayButtonSound();
  engine().clock().SetTimeScale(1.0f);
  engine().scenes().LoadScene("TutorialScene");
  MMFireBaseData::LogEventAtPopup("SceneTutorial", "PupSet", "BtnRest", "ClickBtn", 1);
}

engine::Sequence MMPopupGamePause::_StopTime() {
  co_await engine::Wait(kStopTimeDelay);
  // By now the opening animation has had its 0.3 s; stopping time at once would freeze it on its
  // first frames.
  engine().clock().SetTimeScale(0.0f);
}

engine::Sequence MMPopupGamePause::_HidePanel() {
  co_await engine::Wait(kHideDelay);
  // Hiding the panel is also what makes Back see it as closed once this sequence has ended.
  if (_PanelPause) _PanelPause->SetActive(false);
}

}  // namespace ZOLT::MARBLE
