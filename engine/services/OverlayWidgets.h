#pragma once

// Plain screens the desktop's stand-in services draw over the game (an ad, a purchase
// confirmation): rectangles, texts and buttons built in code, without content files.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace engine {

class Engine;
class Font;
class GameObject;
class Transform;
namespace ui {
class Image;
class RectTransform;
class Text;
}  // namespace ui

namespace overlay {

inline const Color kShade{0.06f, 0.06f, 0.08f, 0.97f};
inline const Color kButton{0.32f, 0.33f, 0.38f, 1.0f};
inline const Color kDarkText{0.12f, 0.11f, 0.1f, 1.0f};

/// Gives `obj` a RectTransform between the anchors, of `size` beyond them, at `position`.
ui::RectTransform& Place(GameObject& obj, Vec2 anchorMin, Vec2 anchorMax, Vec2 size = {0.0f, 0.0f},
                         Vec2 position = {0.0f, 0.0f});
ui::Image& AddImage(GameObject& obj, Color color, bool catchesTaps);
/// A centred label filling a new child of `parent`.
ui::Text& AddText(Engine& engine, Transform& parent, const char* name, const std::string& text,
                  int size, Color color, const std::shared_ptr<Font>& font);
/// A grey button named `name` with a white label; `onClick` runs on its click.
GameObject& AddButton(Engine& engine, Transform& parent, const char* name, const char* label,
                      const std::shared_ptr<Font>& font, std::function<void()> onClick,
                      Color color = kButton);
/// The font asset `name`, or null (with a warning naming `who`) when the content has none.
std::shared_ptr<Font> LoadFont(Engine& engine, const std::string& name, const char* who);

}  // namespace overlay
}  // namespace engine
