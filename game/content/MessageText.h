#pragma once

#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace engine {
class Engine;
class Font;
class Transform;
}  // namespace engine

namespace ZOLT::MARBLE {

/// The plain white message texts the game builds in code, where no scene holds one (the
/// start-up error, the save notice).

/// The message font (StartupError::kFontName) when the content has it, else null.
std::shared_ptr<engine::Font> LoadMessageFont(engine::Engine& engine);

/// A child "Message" of `parent` filling its anchors: white, wrapped, centred, touch-through.
void AddMessageText(engine::Engine& engine, engine::Transform& parent,
                    std::shared_ptr<engine::Font> font, int fontSize, engine::Vec2 anchorMin,
                    engine::Vec2 anchorMax, std::string text);

}  // namespace ZOLT::MARBLE
