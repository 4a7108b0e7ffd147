/*
 * Assembles simple UI from code: the helpers add components to an object or create a child object,
 * then return the piece for further adjustment. AddButton combines AddImage and AddText, and
 * leaves placing the button to the caller.
 */
#include "engine/services/OverlayWidgets.h"

#include <utility>

#include "engine/core/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Font.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::overlay {

// With equal anchors `size` is the whole size of the rectangle; with anchors (0,0) and (1,1) a
// zero size fills the parent exactly.
ui::RectTransform& Place(GameObject& obj, Vec2 anchorMin, Vec2 anchorMax, Vec2 size,
                         Vec2 position) {
  auto& rect = obj.AddComponent<ui::RectTransform>();
  rect.SetAnchors(anchorMin, anchorMax);
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(position);
  return rect;
}

ui::Image& AddImage(GameObject& obj, Color color, bool catchesTaps) {
  auto& image = obj.AddComponent<ui::Image>();
  image.SetColor(color);
  image.SetRaycastTarget(catchesTaps);
  return image;
}

ui::Text& AddText(Engine& engine, Transform& parent, const char* name, const std::string& text,
                  int size, Color color, const std::shared_ptr<Font>& font) {
  GameObject& obj = engine.CreateObject(name, &parent);
  Place(obj, {0.0f, 0.0f}, {1.0f, 1.0f});
  auto& label = obj.AddComponent<ui::Text>();
  label.SetFont(font);
  label.SetFontSize(size);
  label.SetAlignment(ui::Text::Alignment::MiddleCenter);
  label.SetColor(color);
  // Hit tests try children before their parent, so a label that took raycasts would be hit in
  // place of the button under it.
  label.SetRaycastTarget(false);
  label.SetText(text);
  return label;
}

GameObject& AddButton(Engine& engine, Transform& parent, const char* name, const char* label,
                      const std::shared_ptr<Font>& font, std::function<void()> onClick,
                      Color color) {
  GameObject& obj = engine.CreateObject(name, &parent);
  // Added before the Button, which falls back to the object's own Graphic as its tint target. It
  // also has to catch taps, or there would be nothing to press.
  AddImage(obj, color, true);
  obj.AddComponent<ui::Button>().onClick().AddListener(std::move(onClick));
  AddText(engine, obj.transform(), "Label", label, 56, Color::White(), font);
  return obj;
}

std::shared_ptr<Font> LoadFont(Engine& engine, const std::string& name, const char* who) {
  AssetDatabase& assets = engine.assets();
  std::shared_ptr<Font> font;
  if (assets.Exists(name, AssetKind::Font)) font = assets.Load<Font>(name);
  // Reached both when the asset does not exist and when loading gives null.
  if (!font) log::Warn("[{}] - no font '{}': its screens show no text", who, name);
  return font;
}

}  // namespace engine::overlay
