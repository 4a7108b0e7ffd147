/*
 * Swaps one image between four star pictures by a star count, and turns the whole object on or
 * off.
 */
#include "game/effects/MMStarChild.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

namespace ZOLT::MARBLE {

void MMStarChild::Bind(engine::Fields& f) {
  f("_starContainer", _starContainer);
  f("_0star", _0star);
  f("_1star", _1star);
  f("_2star", _2star);
  f("_3star", _3star);
}

void MMStarChild::Awake() {
  if (!_starContainer) _starContainer = GetComponent<engine::ui::Image>();
}

void MMStarChild::Show(bool on) {
  gameObject().SetActive(on);
}

void MMStarChild::ChangeStarContainer(MMEnumStar star) {
  switch (star) {
    case MMEnumStar::ThreeStar:
      sprite = _3star;
      break;
    case MMEnumStar::TwoStar:
      sprite = _2star;
      break;
    case MMEnumStar::OneStar:
      sprite = _1star;
      break;
    default:
      sprite = _0star;
      break;
  }
  // The choice is already stored in sprite by now, so it is remembered even when there is no image
  // to show it on.
  if (_starContainer) _starContainer->SetSprite(sprite);
}

}  // namespace ZOLT::MARBLE
