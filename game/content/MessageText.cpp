/*
 * Finds the shared message font and builds the label that the start-up error and the save notice
 * show. Both callers load the font first and build nothing when it is null, then move it in here.
 */
#include "game/content/MessageText.h"

#include <utility>

#include "engine/core/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/StartupError.h"

namespace ZOLT::MARBLE {

std::shared_ptr<engine::Font> LoadMessageFont(engine::Engine& engine) {
  engine::AssetDatabase& assets = engine.assets();
  if (!assets.Exists(StartupError::kFontName, engine::AssetKind::Font)) return nullptr;
  return assets.Load<engine::Font>(StartupError::kFontName);
}

void AddMessageText(engine::Engine& engine, engine::Transform& parent,
                    std::shared_ptr<engine::Font> font, int fontSize, engine::Vec2 anchorMin,
                    engine::Vec2 anchorMax, std::string text) {
  engine::GameObject& label = engine.CreateObject("Message", &parent);
  auto& rect = label.AddComponent<engine::ui::RectTransform>();
  rect.SetAnchors(anchorMin, anchorMax);
  // With a zero size delta the rectangle is exactly the area between the anchors, so 0.06 to 0.94
  // leaves a 6% margin on each side.
  rect.SetSizeDelta({0.0f, 0.0f});
  auto& t = label.AddComponent<engine::ui::Text>();
  t.SetFont(std::move(font));
  t.SetFontSize(fontSize);
  t.SetWrap(true);
  t.SetAlignment(engine::ui::Text::Alignment::MiddleCenter);
  t.SetColor(engine::Color::White());
  t.SetRaycastTarget(false);
  t.SetText(std::move(text));
}

}  // namespace ZOLT::MARBLE
