#pragma once

namespace engine {
class ComponentRegistry;
}

namespace ZOLT::MARBLE {

/// Registers the development tools' component types under their class names. The program
/// calls it after RegisterGameComponents; the game's own scenes never name these types.
void RegisterDevComponents(engine::ComponentRegistry& registry);

}  // namespace ZOLT::MARBLE
