/*
 * Turns a yes/no answer into a call on the scene's MMButtonManager, with Type deciding which one.
 * Awake wires both buttons, and looks the manager up only if the scene did not set it.
 */
#include "game/effects/MMPopupQuestion.h"

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/menu/MMButtonManager.h"

namespace ZOLT::MARBLE {

void MMPopupQuestion::Bind(engine::Fields& f) {
  f("Type", Type);
  f("Anim", Anim);
  f("_buttonManager", _buttonManager);
  f("_btnConfirm", _btnConfirm);
  f("_btnClose", _btnClose);
}

void MMPopupQuestion::Awake() {
  MMPopup::Awake();
  if (!_buttonManager) _buttonManager = engine().FindObjectOfType<MMButtonManager>(true);
  if (_btnConfirm) _btnConfirm->onClick().AddListener([this] { OnClickConfirm(); });
  if (_btnClose) _btnClose->onClick().AddListener([this] { OnClickClose(); });
}

void MMPopupQuestion::OnClickConfirm() {
  // Played before the manager check, so the press is heard even when nothing can be done.
  PlayButtonSound();
  if (!_buttonManager) {
    engine::log::Warn("[MMPopupQuestion] - [OnClickConfirm] - no MMButtonManager in the scene");
    return;
  }
  // Any value other than EXIT takes the game-loading branch.
  if (Type == QUESTION_TYPE::EXIT) {
    _buttonManager->ClickBackMenu();
  } else {
    _buttonManager->LoadGameScene();
  }
}

void MMPopupQuestion::OnClickClose() {
  Close();
}

}  // namespace ZOLT::MARBLE
