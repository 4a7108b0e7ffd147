#include "game/register_game_components.h"

#include "engine/core/ComponentRegistry.h"
#include "game/adventure/MMBGAdventureController.h"
#include "game/adventure/MMBossControll.h"
#include "game/adventure/MMBonusLevel.h"
#include "game/adventure/MMFlowerDrop.h"
#include "game/adventure/MMSpinTopCollider.h"
#include "game/adventure/MMThornDrop.h"
#include "game/adventure/MMGameplayAdventureSceneManager.h"
#include "game/adventure/MMHowPlayAdventure.h"
#include "game/adventure/MMMarbleUI.h"
#include "game/adventure/MMResultAdventure.h"
#include "game/adventure/MMarbleAdventureController.h"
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
#include "game/economy/MMBuyGold.h"
#include "game/economy/MMChangeImaBuyItem.h"
#include "game/economy/MMGoldOfPlayer.h"
#include "game/economy/MMInstanTxtMinusHeart.h"
#include "game/economy/MMPanelPlusHeartADS.h"
#include "game/economy/MMShopHelp.h"
#include "game/economy/MMShopManager.h"
#include "game/economy/MMTimeManager.h"
#include "game/economy/MMTimeToPlay.h"
#include "game/effects/MMExplosive.h"
#include "game/effects/MMPoolParticleManager.h"
#include "game/effects/MMPopupGameResult.h"
#include "game/effects/MMPopupResultControll.h"
#include "game/effects/MMPopupGamePause.h"
#include "game/effects/MMPopupQuestion.h"
#include "game/effects/MMPopupResultLose.h"
#include "game/effects/MMPopupUnfinishedGame.h"
#include "game/effects/MMPanelSelectClassic.h"
#include "game/effects/MMScaleBackGround.h"
#include "game/effects/MMScaleBGTutorial.h"
#include "game/effects/MMScaleBackGroundGameplay.h"
#include "game/effects/MMRollIma.h"
#include "game/effects/MMStarChild.h"
#include "game/effects/MMTextChild.h"
#include "game/menu/MMButtonManager.h"
#include "game/tutorial/MMPopup_Tutorial.h"
#include "game/tutorial/MMTutorialMap1.h"
#include "game/tutorial/MMTutorialTheFirstTime.h"
#include "game/tutorial/MMBtnItemTutorial.h"
#include "game/tutorial/MMMablesTutorialController.h"
#include "game/tutorial/MMPanelBeginTutorial.h"
#include "game/tutorial/MMPopupGamePauseTutorial.h"
#include "game/tutorial/MMTutorialResult.h"
#include "game/tutorial/MMTutorialSceneManager.h"
#include "game/tutorial/MMUIHubTutorial.h"
#include "game/effects/MMShaderMarble.h"
#include "game/gameplay/MMBtnItem.h"
#include "game/gameplay/MMChangeMarble.h"
#include "game/gameplay/MMColorTextScore.h"
#include "game/gameplay/MMDestroyText.h"
#include "game/gameplay/MMGamePlaySceneManager.h"
#include "game/gameplay/MMAutoPlayer.h"
#include "game/gameplay/MMGameRecorder.h"
#include "game/gameplay/MMLevel.h"
#include "game/gameplay/MMMablesController.h"
#include "game/gameplay/MMMarble.h"
#include "game/gameplay/MMPusher.h"
#include "game/gameplay/MMMarbleSprite.h"
#include "game/gameplay/MMShooterAnimControl.h"
#include "game/gameplay/MMShooterController.h"
#include "game/gameplay/MMShoterControllShader.h"
#include "game/gameplay/MMBarrierCotroller.h"
#include "game/gameplay/MMGiftRandom.h"
#include "game/gameplay/MMImaGiftMarble.h"
#include "game/gameplay/MMTopDownMarble.h"
#include "game/gameplay/MMTunnelGate.h"
#include "game/map/MMBtnPlayNow.h"
#include "game/map/MMButtonChild.h"
#include "game/map/MMButtonMap.h"
#include "game/map/MMDropDownBtn.h"
#include "game/map/MMLazyRows.h"
#include "game/map/MMMapChild.h"
#include "game/map/MMMapStrip.h"
#include "game/map/MMPopupMap.h"
#include "game/map/MMScrollView.h"
#include "game/map/MMSelectChild.h"
#include "game/map/MMSellectContant.h"
#include "game/menu/MMActivitiPanel.h"
#include "game/menu/MMButtonMusic.h"
#include "game/menu/MMButtonSound.h"
#include "game/menu/MMMenuSceneManager.h"
#include "game/menu/MMPopupSetting.h"
#include "game/menu/MMPopup_Quit.h"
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
  registry.Register<MMButtonChild>("MMButtonChild");
  registry.Register<MMButtonMap>("MMButtonMap");
  registry.Register<MMDropDownBtn>("MMDropDownBtn");
  registry.Register<MMLazyRows>("MMLazyRows");
  registry.Register<MMMapChild>("MMMapChild");
  registry.Register<MMMapStrip>("MMMapStrip");
  registry.Register<MMPopupMap>("MMPopupMap");
  registry.Register<MMScrollView>("MMScrollView");
  registry.Register<MMSelectChild>("MMSelectChild");
  registry.Register<MMSellectContant>("MMSellectContant");
  registry.Register<MMActivitiPanel>("MMActivitiPanel");
  registry.Register<MMButtonMusic>("MMButtonMusic");
  registry.Register<MMButtonSound>("MMButtonSound");
  registry.Register<MMMenuSceneManager>("MMMenuSceneManager");
  registry.Register<MMPopupSetting>("MMPopupSetting");
  registry.Register<MMPopup_Quit>("MMPopup_Quit");
  registry.Register<MMColorTextScore>("MMColorTextScore");
  registry.Register<MMDestroyText>("MMDestroyText");
  registry.Register<MMExplosive>("MMExplosive");
  registry.Register<MMShooterAnimControl>("MMShooterAnimControl");
  registry.Register<MMMablesController>("MMMablesController");
  registry.Register<MMAutoPlayer>("MMAutoPlayer");
  registry.Register<MMGameRecorder>("MMGameRecorder");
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
  registry.Register<MMPopupGamePause>("MMPopupGamePause");
  registry.Register<MMPopupQuestion>("MMPopupQuestion");
  registry.Register<MMPopupResultLose>("MMPopupResultLose");
  registry.Register<MMPopupUnfinishedGame>("MMPopupUnfinishedGame");
  registry.Register<MMPanelSelectClassic>("MMPanelSelectClassic");
  registry.Register<MMScaleBackGround>("MMScaleBackGround");
  registry.Register<MMScaleBGTutorial>("MMScaleBGTutorial");
  registry.Register<MMScaleBackGroundGameplay>("MMScaleBackGroundGameplay");
  registry.Register<MMRollIma>("MMRollIma");
  registry.Register<MMStarChild>("MMStarChild");
  registry.Register<MMTextChild>("MMTextChild");
  registry.Register<MMButtonManager>("MMButtonManager");
  registry.Register<MMPopup_Tutorial>("MMPopup_Tutorial");
  registry.Register<MMTutorialMap1>("MMTutorialMap1");
  registry.Register<MMTutorialTheFirstTime>("MMTutorialTheFirstTime");
  registry.Register<MMMablesTutorialController>("MMMablesTutorialController");
  registry.Register<MMBtnItemTutorial>("MMBtnItemTutorial");
  registry.Register<MMPanelBeginTutorial>("MMPanelBeginTutorial");
  registry.Register<MMTutorialResult>("MMTutorialResult");
  registry.Register<MMPopupGamePauseTutorial>("MMPopupGamePauseTutorial");
  registry.Register<MMUIHubTutorial>("MMUIHubTutorial");
  registry.Register<MMTutorialSceneManager>("MMTutorialSceneManager");
  registry.Register<MMTimeManager>("MMTimeManager");
  registry.Register<MMTimeToPlay>("MMTimeToPlay");
  registry.Register<MMPanelPlusHeartADS>("MMPanelPlusHeartADS");
  registry.Register<MMInstanTxtMinusHeart>("MMInstanTxtMinusHeart");
  registry.Register<MMShopManager>("MMShopManager");
  registry.Register<MMBuyGold>("MMBuyGold");
  registry.Register<MMShopHelp>("MMShopHelp");
  registry.Register<MMChangeImaBuyItem>("MMChangeImaBuyItem");
  registry.Register<MMBGAdventureController>("MMBGAdventureController");
  registry.Register<MMBossControll>("MMBossControll");
  registry.Register<MMBonusLevel>("MMBonusLevel");
  registry.Register<MMFlowerDrop>("MMFlowerDrop");
  registry.Register<MMSpinTopCollider>("MMSpinTopCollider");
  registry.Register<MMThornDrop>("MMThornDrop");
  registry.Register<MMarbleAdventureController>("MMarbleAdventureController");
  registry.Register<MMGameplayAdventureSceneManager>("MMGameplayAdventureSceneManager");
  registry.Register<MMHowPlayAdventure>("MMHowPlayAdventure");
  registry.Register<MMMarbleUI>("MMMarbleUI");
  registry.Register<MMResultAdventure>("MMResultAdventure");
  registry.Register<MMGamePlaySceneManager>("MMGamePlaySceneManager");
  registry.Register<MMMarbleSprite>("MMMarbleSprite");
  registry.Register<MMBarrierCotroller>("MMBarrierCotroller");
  registry.Register<MMGiftRandom>("MMGiftRandom");
  registry.Register<MMImaGiftMarble>("MMImaGiftMarble");
  registry.Register<MMTopDownMarble>("MMTopDownMarble");
  registry.Register<MMTunnelGate>("MMTunnelGate");
}

}  // namespace ZOLT::MARBLE
