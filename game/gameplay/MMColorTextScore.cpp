/*
 * Turns a marble colour into a fixed label tint and puts it on the TextMesh that shares this
 * component's object. The mapping needs no object, so it can be asked for without a label.
 */
#include "game/gameplay/MMColorTextScore.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/TextMesh.h"

namespace ZOLT::MARBLE {

engine::Color MMColorTextScore::ColorOf(MARMarbleColor iColor) {
  switch (iColor) {
    case MARMarbleColor::Red:
      return {1.0f, 0.1650943f, 0.1650943f, 1.0f};
    case MARMarbleColor::Orange:
      return {1.0f, 0.6291134f, 0.0f, 1.0f};
    case MARMarbleColor::Yellow:
      return {1.0f, 0.92156863f, 0.015686275f, 1.0f};
    case MARMarbleColor::Green:
      return {0.0f, 1.0f, 0.0f, 1.0f};
    case MARMarbleColor::Blue:
      return {0.0f, 0.6127534f, 1.0f, 1.0f};
    case MARMarbleColor::Indigo:
      // Indigo is shown as a mid grey, with all three channels at 0.5.
      return {0.5f, 0.5f, 0.5f, 1.0f};
    case MARMarbleColor::Violet:
      return {0.8657023f, 0.1647059f, 1.0f, 1.0f};
    default:
      return engine::Color::White();
  }
}

void MMColorTextScore::SetColor(MARMarbleColor iColor) {
  // Looked up at each call and not kept, so no order is required between adding the mesh and
  // creating this component.
  engine::TextMesh* text = GetComponent<engine::TextMesh>();
  if (text == nullptr) {
    engine::log::Warn("[MMColorTextScore] - [SetColor] - no TextMesh on {}", gameObject().name());
    return;
  }
  text->SetColor(ColorOf(iColor));
}

}  // namespace ZOLT::MARBLE
