#include "game/register_game_components.h"

#include "engine/core/ComponentRegistry.h"
#include "game/adventure/MMBGAdventureController.h"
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
#include "game/economy/MMGoldOfPlayer.h"
#include "game/effects/MMExplosive.h"
#include "game/effects/MMPoolParticleManager.h"
#include "game/effects/MMPopupGameResult.h"
#include "game/effects/MMPopupResultControll.h"
#include "game/effects/MMShaderMarble.h"
#include "game/gameplay/MMBtnItem.h"
#include "game/gameplay/MMChangeMarble.h"
#include "game/gameplay/MMColorTextScore.h"
#include "game/gameplay/MMDestroyText.h"
#include "game/gameplay/MMGamePlaySceneManager.h"
#include "game/gameplay/MMLevel.h"
#include "game/gameplay/MMMablesController.h"
#include "game/gameplay/MMMarble.h"
#include "game/gameplay/MMPusher.h"
#include "game/gameplay/MMMarbleSprite.h"
#include "game/gameplay/MMShooterAnimControl.h"
#include "game/gameplay/MMShooterController.h"
#include "game/gameplay/MMShoterControllShader.h"
#include "game/gameplay/MMTrackPreview.h"
#include "game/map/MMBtnPlayNow.h"
#include "game/menu/MMSound.h"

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
  registry.Register<MMMablesController>("MMMablesController");
  registry.Register<MMMarble>("MMMarble");
  registry.Register<MMPusher>("MMPusher");
  registry.Register<MMShooterController>("MMShooterController");
  registry.Register<MMShoterControllShader>("MMShoterControllShader");
  registry.Register<MMChangeMarble>("MMChangeMarble");
  registry.Register<MMBtnItem>("MMBtnItem");
  registry.Register<MMSound>("MMSound");
  registry.Register<MMPoolParticleManager>("MMPoolParticleManager");
  registry.Register<MMShaderMarble>("MMShaderMarble");
  registry.Register<MMPopupResultControll>("MMPopupResultControll");
  registry.Register<MMPopupGameResult>("MMPopupGameResult");
  registry.Register<MMGoldOfPlayer>("MMGoldOfPlayer");
  registry.Register<MMBGAdventureController>("MMBGAdventureController");
  registry.Register<MMGamePlaySceneManager>("MMGamePlaySceneManager");
  registry.Register<MMMarbleSprite>("MMMarbleSprite");
}

}  // namespace ZOLT::MARBLE
