/*
 * Default behaviour shared by drawn UI elements: rectangle hit test, final colour and bound
 * fields; the tint is not bound, so it stays runtime state.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Fields.h"

namespace engine::ui {

bool Graphic::RaycastHit(const UiLayout& layout, Vec2 screenPoint) const {
  return raycastTarget_ && layout.Contains(screenPoint);
}

Color Graphic::drawColor(float alpha) const {
  return {color_.r * tint_.r, color_.g * tint_.g, color_.b * tint_.b, color_.a * tint_.a * alpha};
}

void Graphic::Bind(Fields& f) {
  f("color", color_);
  f("raycastTarget", raycastTarget_);
}

}  // namespace engine::ui
