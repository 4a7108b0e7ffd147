/*
 * Lets the owner of a level button set its click handler, clickability and picture, and skips a
 * button or image that is not bound.
 */
#include "game/map/MMButtonChild.h"

#include "engine/core/Fields.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace ZOLT::MARBLE {

void MMButtonChild::Bind(engine::Fields& f) {
  f("_btnChild", _btnChild);
  f("_imgChild", _imgChild);
  f("_imgSucces", _imgSucces);
  f("_imgGray", _imgGray);
  f("_imgOrange", _imgOrange);
}

void MMButtonChild::AddListenChild(std::function<void()> onClick) {
  if (!_btnChild) return;
  // Clearing first lets the owner set the button up repeatedly without one click running several
  // handlers.
  _btnChild->onClick().RemoveAllListeners();
  _btnChild->onClick().AddListener(std::move(onClick));
}

void MMButtonChild::OnEnableChild(bool value) {
  if (_btnChild) _btnChild->SetInteractable(value);
}

void MMButtonChild::ChangeImageChild(MMEnumButton look) {
  switch (look) {
    case MMEnumButton::Success:
      sprite = _imgSucces;
      break;
    case MMEnumButton::Orange:
      sprite = _imgOrange;
      break;
    default:
      sprite = _imgGray;
      break;
  }
  // The chosen picture stays in sprite even when there is no image to show it.
  if (_imgChild) _imgChild->SetSprite(sprite);
}

}  // namespace ZOLT::MARBLE
