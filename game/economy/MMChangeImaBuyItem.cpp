/*
 * Shows the picture of a bought item and lets it rise before its object is destroyed. The three
 * buy calls differ in the sprite they hand to _FlyAway, which sets the image and starts both the
 * move and the timed removal.
 */
#include "game/economy/MMChangeImaBuyItem.h"

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/Transform.h"
#include "engine/core/tween/TransformTweens.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

namespace ZOLT::MARBLE {

void MMChangeImaBuyItem::Bind(engine::Fields& f) {
  f("_imaBoom", _imaBoom);
  f("_imaDestroy", _imaDestroy);
  f("_imaHeart", _imaHeart);
  f("_ima", _ima);
}

void MMChangeImaBuyItem::_BuyHeart() {
  _FlyAway(_imaHeart);
}
void MMChangeImaBuyItem::_BuyDestroy() {
  _FlyAway(_imaDestroy);
}
void MMChangeImaBuyItem::_BuyBoom() {
  _FlyAway(_imaBoom);
}

void MMChangeImaBuyItem::_FlyAway(const std::shared_ptr<engine::Sprite>& picture) {
  if (_ima) _ima->SetSprite(picture);
  engine::Transform& t = transform();
  // The object's own up axis in its parent's space, so a tilted picture rises along its tilt:
  // turned a quarter, it travels kRise sideways.
  const engine::Vec3 up = t.localRotation() * engine::Vec3{0.0f, 1.0f, 0.0f};
  engine::LocalMoveTo(engine().tweens(), t, t.localPosition() + up * kRise, kRiseSeconds);
  engine().Destroy(gameObject(), kLifetime);
}

}  // namespace ZOLT::MARBLE
