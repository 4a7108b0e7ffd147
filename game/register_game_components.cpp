#include "game/register_game_components.h"

#include "engine/core/ComponentRegistry.h"
#include "game/data/MMLevelManager.h"
#include "game/data/MMListAllMapKind.h"
#include "game/data/MMReadDataJson.h"
#include "game/data/MMResouces.h"
#include "game/gameplay/MMLevel.h"

namespace ZOLT::MARBLE {

void RegisterGameComponents(engine::ComponentRegistry& registry) {
  registry.Register<MMLevel>("MMLevel");
  registry.Register<MMReadDataJson>("MMReadDataJson");
  registry.Register<MMLevelManager>("MMLevelManager");
  registry.Register<MMResouces>("MMResouces");
  registry.Register<MMListAllMapKind>("MMListAllMapKind");
}

}  // namespace ZOLT::MARBLE
