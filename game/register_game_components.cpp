#include "game/register_game_components.h"

#include "engine/core/ComponentRegistry.h"
#include "game/content/MMDownLoadSceneManager.h"
#include "game/content/MMFlashScene.h"
#include "game/content/MMLoadResources.h"
#include "game/content/MMLoadScene.h"
#include "game/content/MMLoadSceneManager.h"
#include "game/content/MMResourceScene.h"
#include "game/content/MMUIShooterResouceScene.h"
#include "game/data/MMLevelManager.h"
#include "game/data/MMListAllMapKind.h"
#include "game/data/MMReadDataJson.h"
#include "game/data/MMResouces.h"
#include "game/effects/MMExplosive.h"
#include "game/gameplay/MMColorTextScore.h"
#include "game/gameplay/MMDestroyText.h"
#include "game/gameplay/MMLevel.h"
#include "game/gameplay/MMShooterAnimControl.h"
#include "game/gameplay/MMTrackPreview.h"
#include "game/map/MMBtnPlayNow.h"

namespace ZOLT::MARBLE {

void RegisterGameComponents(engine::ComponentRegistry& registry) {
  registry.Register<MMLevel>("MMLevel");
  registry.Register<MMReadDataJson>("MMReadDataJson");
  registry.Register<MMLevelManager>("MMLevelManager");
  registry.Register<MMResouces>("MMResouces");
  registry.Register<MMListAllMapKind>("MMListAllMapKind");
  registry.Register<MMFlashScene>("MMFlashScene");
  registry.Register<MMDownLoadSceneManager>("MMDownLoadSceneManager");
  registry.Register<MMLoadResources>("MMLoadResources");
  registry.Register<MMResourceScene>("MMResourceScene");
  registry.Register<MMUIShooterResouceScene>("MMUIShooterResouceScene");
  registry.Register<MMLoadScene>("MMLoadScene");
  registry.Register<MMLoadSceneManager>("MMLoadSceneManager");
  registry.Register<MMBtnPlayNow>("MMBtnPlayNow");
  registry.Register<MMTrackPreview>("MMTrackPreview");
  registry.Register<MMColorTextScore>("MMColorTextScore");
  registry.Register<MMDestroyText>("MMDestroyText");
  registry.Register<MMExplosive>("MMExplosive");
  registry.Register<MMShooterAnimControl>("MMShooterAnimControl");
}

}  // namespace ZOLT::MARBLE
