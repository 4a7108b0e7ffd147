/*
 * Shows one item explanation at a time and hands the chosen kind to the tutorial scene. Both items
 * are opened through _Open, which swaps the picture, the text and the play button on view; the
 * arrows and the outside open button only choose its argument. _isGamePlayScene, settled in Awake,
 * splits the behaviour: it hides the arrows, sends the close button on to another scene and picks
 * the scene name that the close and play buttons log.
 */
#include "game/tutorial/MMPopup_Tutorial.h"

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/MMDataManager.h"
#include "game/economy/MMAdsManager.h"
#include "game/gameplay/MMGamePlaySceneManager.h"
#include "game/menu/MMButtonManager.h"
#include "game/menu/MMSound.h"
#include "game/services/MMFireBaseData.h"

namespace ZOLT::MARBLE {

namespace {

constexpr float kDimmed = 0.5f;

void SetActive(engine::GameObject* obj, bool on) {
  if (obj != nullptr) obj->SetActive(on);
}

/// White at `alpha`, the look of a lit (1) or dimmed (0.5) arrow.
void SetWhite(engine::ui::Image* image, float alpha) {
  if (image != nullptr) image->SetColor(engine::Color{1.0f, 1.0f, 1.0f, alpha});
}

/// Wires the click of the Button on `obj` (if it has one) to `handler`.
template <typename F>
void OnClick(engine::GameObject* obj, F handler) {
  if (obj == nullptr) return;
  if (auto* button = obj->GetComponent<engine::ui::Button>())
    button->onClick().AddListener(handler);
}

}  // namespace

void MMPopup_Tutorial::Bind(engine::Fields& f) {
  f("_imaDestroy", _imaDestroy);
  f("_imaBoom", _imaBoom);
  f("_imaItem", _imaItem);
  f("_panelTutorial", _panelTutorial);
  f("_btnPlayTutorialBoom", _btnPlayTutorialBoom);
  f("_btnPlayTutorialDestroy", _btnPlayTutorialDestroy);
  f("_txtInformation1", _txtInformation1);
  f("_txtInformation2", _txtInformation2);
  f("_anim", _anim);
  f("_imaBtnLeft", _imaBtnLeft);
  f("_imaBtnRight", _imaBtnRight);
  f("_btnEndPanel", _btnEndPanel);
  f("_btnOpen", _btnOpen);
}

void MMPopup_Tutorial::Awake() {
  // The presence of this manager is the whole test for the classic game scene, so it has to be
  // settled before the first _Arrows call, which depends on the answer.
  _gamePlaySceneManager = engine().FindObjectOfType<MMGamePlaySceneManager>(true);
  _isGamePlayScene = _gamePlaySceneManager != nullptr;
  if (_btnEndPanel) _btnEndPanel->onClick().AddListener([this] { _BtnEndPanel(); });
  OnClick(_btnPlayTutorialBoom, [this] { _BtnPlayTutorialBoom(); });
  OnClick(_btnPlayTutorialDestroy, [this] { _BtnPlayTutorialDestroy(); });
  if (_imaBtnLeft) OnClick(&_imaBtnLeft->gameObject(), [this] { _BtnChangeTutorialLeft(); });
  if (_imaBtnRight) OnClick(&_imaBtnRight->gameObject(), [this] { _BtnChangeTutorialRight(); });
  if (_btnOpen) {
    // A weak reference is kept beside the raw pointer because the button may be destroyed before
    // this popup; OnDestroy asks the reference, not _btnOpen.
    _openButton = _btnOpen;
    _openListener = _btnOpen->onClick().AddListener([this] { _BtnTutorialDestroy(); });
  }
}

void MMPopup_Tutorial::OnEnable() {
  _Arrows(kDimmed, 1.0f);
}

void MMPopup_Tutorial::OnDestroy() {
  // The listener captured `this`, so leaving it on a surviving button would let a click call into
  // a destroyed popup. A null here means there is no button left to detach from.
  if (engine::ui::Button* open = _openButton.get()) open->onClick().RemoveListener(_openListener);
}

void MMPopup_Tutorial::_Arrows(float left, float right) {
  // Both opacities are ignored in the game scene: the arrows' whole objects are switched off,
  // which takes their buttons away too.
  if (_isGamePlayScene) {
    if (_imaBtnLeft) _imaBtnLeft->gameObject().SetActive(false);
    if (_imaBtnRight) _imaBtnRight->gameObject().SetActive(false);
    return;
  }
  SetWhite(_imaBtnLeft, left);
  SetWhite(_imaBtnRight, right);
}

void MMPopup_Tutorial::_Open(bool destroy) {
  MMSound::Play(MUSIC::BUTTON);
  // Opening again while the closing runs keeps the panel up; a fresh opening (the panel was
  // hidden) starts from the arrows' resting look, as the popup did when it was enabled.
  StopAllSequences();
  // Must be read before the next line turns the panel on. An arrow click finds the panel already
  // up, so `opening` is false and the colours that click has just set survive.
  const bool opening = _panelTutorial != nullptr && !_panelTutorial->activeSelf();
  SetActive(_panelTutorial, true);
  if (opening) _Arrows(kDimmed, 1.0f);
  SetActive(_btnPlayTutorialBoom, !destroy);
  SetActive(_btnPlayTutorialDestroy, destroy);
  if (_imaItem) _imaItem->SetSprite(destroy ? _imaDestroy : _imaBoom);
  if (_txtInformation1) _txtInformation1->SetText(destroy ? kTextDestroy : kTextBoom);
  _shownItem = destroy ? "Destroy" : "Boom";
  MMFireBaseData::LogEventAtScene("SceneMenu", destroy ? "BtnTutoDestroy" : "BtnTutoBoom",
                                  "ClickBtn", 1);
}

void MMPopup_Tutorial::_BtnTutorialDestroy() {
  _Open(true);
}

void MMPopup_Tutorial::_BtnTutorialBoom() {
  _Open(false);
}

void MMPopup_Tutorial::_BtnChangeTutorialRight() {
  // With the panel up, _Open leaves these colours alone, so paging to Boom ends with the right
  // arrow at 0.5 and the left at 1.
  SetWhite(_imaBtnRight, kDimmed);
  SetWhite(_imaBtnLeft, 1.0f);
  _BtnTutorialBoom();
}

void MMPopup_Tutorial::_BtnChangeTutorialLeft() {
  SetWhite(_imaBtnLeft, kDimmed);
  SetWhite(_imaBtnRight, 1.0f);
  _BtnTutorialDestroy();
}

void MMPopup_Tutorial::_BtnEndPanel() {
  MMSound::Play(MUSIC::BUTTON);
  if (_isGamePlayScene) {
    MMFireBaseData::LogEventAtPopup("SceneGPlay", "PopupTutorial", "BtnBk", "ClickBtn", 1);
    // Either route returns before the closing animation and the delayed hide, which serve the menu
    // alone.
    if (auto* buttons = engine().FindObjectOfType<MMButtonManager>(true)) {
      buttons->LoadGameScene();
    } else {
      engine().scenes().LoadScene("LoadScene");
    }
    return;
  }
  if (_anim) _anim->SetBool("Setting_End", true);
  // Cancels an earlier delayed hide, so a second click starts the 0.25 s afresh instead of leaving
  // two hides running.
  StopAllSequences();
  StartSequence(_HidePanelLater());
  MMFireBaseData::LogEventAtPopup("SceneMenu", "PopupTutorial", "BtnBk", "ClickBtn", 1);
}

engine::Sequence MMPopup_Tutorial::_HidePanelLater() {
  // Counts real time, so the panel hides on schedule even while the time scale is 0.
  co_await engine::WaitRealtime(kCloseSeconds);
  SetActive(_panelTutorial, false);
}

void MMPopup_Tutorial::_BtnPlayTutorialBoom() {
  _PlayTutorial(2, "BtnTutoPlaBoom");
}

void MMPopup_Tutorial::_BtnPlayTutorialDestroy() {
  _PlayTutorial(1, "BtnTutoPlaDestroy");
}

void MMPopup_Tutorial::_PlayTutorial(int kind, const char* button) {
  MMSound::Play(MUSIC::BUTTON);
  MMAdsManager::HideBanner();
  // MMPanelBeginTutorial reads this back in its Awake: 1 gives the Destroy pages, anything else,
  // such as the 2 sent for Boom, the Boom pages. It must therefore be stored before the scene is
  // loaded.
  MMDataManager::Instance()._FlagTutorial(kind);
  MMFireBaseData::LogEventAtPopup(_isGamePlayScene ? "SceneGPlay" : "SceneMenu", "PopupTutorial",
                                  button, "ClickBtn", 1);
  engine().scenes().LoadScene("TutorialScene");
}

}  // namespace ZOLT::MARBLE
