#pragma once

// What the files of MMMablesController (set-up, insertion, chain, explosions) share.

#include <string>

#include "engine/ui/Text.h"
#include "game/gameplay/MMConfig.h"

namespace ZOLT::MARBLE::mables_controller {

inline constexpr char kGameLayer[] = "GameLayer";

inline void SetText(engine::ui::Text* label, const std::string& text) {
  if (label != nullptr) label->SetText(text);
}

/// Shortest decimal form of a whole number (2 shows as "2").
inline std::string NumberText(int value) {
  return std::to_string(value);
}

}  // namespace ZOLT::MARBLE::mables_controller
