#include "game/register_game_components.h"

#include "engine/core/ComponentRegistry.h"
#include "game/gameplay/MMLevel.h"

namespace ZOLT::MARBLE {

void RegisterGameComponents(engine::ComponentRegistry& registry) {
  registry.Register<MMLevel>("MMLevel");
}

}  // namespace ZOLT::MARBLE
