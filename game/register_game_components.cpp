#include "game/register_game_components.h"

#include "engine/core/ComponentRegistry.h"

namespace ZOLT::MARBLE {

void RegisterGameComponents(engine::ComponentRegistry& registry) {
  // The game's component types are added here as they are written.
  (void)registry;
}

}  // namespace ZOLT::MARBLE
