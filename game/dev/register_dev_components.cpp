#include "game/dev/register_dev_components.h"

#include "engine/core/ComponentRegistry.h"
#include "game/dev/MMAutoPlayer.h"
#include "game/dev/MMGameRecorder.h"

namespace ZOLT::MARBLE {

void RegisterDevComponents(engine::ComponentRegistry& registry) {
  // The built-in player and the game recorder.
  registry.Register<MMAutoPlayer>();
  registry.Register<MMGameRecorder>();
}

}  // namespace ZOLT::MARBLE
