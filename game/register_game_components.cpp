/*
 * Hands the engine's component registry the game's component types, one Register call for each,
 * grouped by the part of the game they serve. There is no branch and no state, so every call
 * registers the same types. Each type is a template argument and must be declared first, which is
 * why the include list is so long; a new component usually needs both an include and a Register
 * line. The groups are there for the reader and do not strictly follow the folders of the headers.
 */
#include "game/register_game_components.h"

#include "engine/core/ComponentRegistry.h"
#include "game/adventure/MMBGAdventureController.h"
#include "game/adventure/MMBonusLevel.h"
#include "game/adventure/MMBossControll.h"
#include "game/adventure/MMFlowerDrop.h"
#include "game/adventure/MMGameplayAdventureSceneManager.h"
#include "game/adventure/MMHowPlayAdventure.h"
#include "game/adventure/MMMarbleUI.h"
#include "game/adventure/MMResultAdventure.h"
#include "game/adventure/MMSpinTopCollider.h"
#include "game/adventure/MMThornDrop.h"
#include "game/adventure/MMarbleAdventureController.h"
#include "game/content/MMDownLoadSceneManager.h"
#include "game/content/MMDownloadManager.h"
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
#include "game/economy/MMAlertPopup.h"
#include "game/economy/MMBannerSpace.h"
#include "game/economy/MMBuyGold.h"
#include "game/economy/MMChangeImaBuyItem.h"
#include "game/economy/MMDailyReward.h"
#include "game/economy/MMGoldOfPlayer.h"
#include "game/economy/MMInstanTxtMinusHeart.h"
#include "game/economy/MMLightSpin.h"
#include "game/economy/MMPanelPlusHeartADS.h"
#include "game/economy/MMPanelWatchAds.h"
#include "game/economy/MMPopupClamGift.h"
#include "game/economy/MMPopupReceiveGift.h"
#include "game/economy/MMPopup_RemoveAds.h"
#include "game/economy/MMShopHelp.h"
#include "game/economy/MMShopManager.h"
#include "game/economy/MMShowBtnRestore.h"
#include "game/economy/MMSpinAnimationRotation.h"
#include "game/economy/MMSpinController.h"
#include "game/economy/MMTimeManager.h"
#include "game/economy/MMTimeToPlay.h"
#include "game/effects/MMExplosive.h"
#include "game/effects/MMPanelSelectClassic.h"
#include "game/effects/MMPoolParticleManager.h"
#include "game/effects/MMPopupGamePause.h"
#include "game/effects/MMPopupGameResult.h"
#include "game/effects/MMPopupQuestion.h"
#include "game/effects/MMPopupResultControll.h"
#include "game/effects/MMPopupResultLose.h"
#include "game/effects/MMPopupUnfinishedGame.h"
#include "game/effects/MMRollIma.h"
#include "game/effects/MMScaleBGTutorial.h"
#include "game/effects/MMScaleBackGround.h"
#include "game/effects/MMScaleBackGroundGameplay.h"
#include "game/effects/MMShaderMarble.h"
#include "game/effects/MMStarChild.h"
#include "game/effects/MMTextChild.h"
#include "game/gameplay/MMAimGuide.h"
#include "game/gameplay/MMBarrierCotroller.h"
#include "game/gameplay/MMBtnItem.h"
#include "game/gameplay/MMChangeMarble.h"
#include "game/gameplay/MMColorTextScore.h"
#include "game/gameplay/MMDestroyText.h"
#include "game/gameplay/MMGamePlaySceneManager.h"
#include "game/gameplay/MMGiftRandom.h"
#include "game/gameplay/MMImaGiftMarble.h"
#include "game/gameplay/MMLevel.h"
#include "game/gameplay/MMMablesController.h"
#include "game/gameplay/MMMarble.h"
#include "game/gameplay/MMMarbleSprite.h"
#include "game/gameplay/MMMarbleSymbol.h"
#include "game/gameplay/MMPusher.h"
#include "game/gameplay/MMShooterAnimControl.h"
#include "game/gameplay/MMShooterController.h"
#include "game/gameplay/MMShoterControllShader.h"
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
#include "game/menu/MMBtnUpdateLevel.h"
#include "game/menu/MMButtonManager.h"
#include "game/menu/MMButtonMusic.h"
#include "game/menu/MMButtonPlayAid.h"
#include "game/menu/MMButtonSound.h"
#include "game/menu/MMFacebook.h"
#include "game/menu/MMLearderboard.h"
#include "game/menu/MMMenuSceneManager.h"
#include "game/menu/MMPopupRating.h"
#include "game/menu/MMPopupSetting.h"
#include "game/menu/MMPopup_Quit.h"
#include "game/menu/MMSound.h"
#include "game/menu/MMUiBtnSpine.h"
#include "game/services/MMFireBaseData.h"
#include "game/services/MMGameTime.h"
#include "game/tutorial/MMBtnItemTutorial.h"
#include "game/tutorial/MMMablesTutorialController.h"
#include "game/tutorial/MMPanelBeginTutorial.h"
#include "game/tutorial/MMPopupGamePauseTutorial.h"
#include "game/tutorial/MMPopup_Tutorial.h"
#include "game/tutorial/MMTutorialMap1.h"
#include "game/tutorial/MMTutorialResult.h"
#include "game/tutorial/MMTutorialSceneManager.h"
#include "game/tutorial/MMTutorialTheFirstTime.h"
#include "game/tutorial/MMUIHubTutorial.h"
#include "game/webservice/MARWebService.h"

namespace ZOLT::MARBLE {

// The registry belongs to the caller and is filled in place; nothing is returned. Names are looked
// up from inside ZOLT::MARBLE, so the game's own classes need no qualifier. Each class stands in
// the list once, so move a line between groups rather than copying it.
void RegisterGameComponents(engine::ComponentRegistry& registry) {
  // Start-up, loading and the scenes that fetch content.
  registry.Register<MMDownLoadSceneManager>();
  registry.Register<MMDownloadManager>();
  registry.Register<MMFlashScene>();
  registry.Register<MMLoadResources>();
  registry.Register<MMLoadScene>();
  // A different class from MMLoadScene above, despite the near-identical name; each needs its own
  // line.
  registry.Register<MMLoadSceneManager>();
  registry.Register<MMResourceScene>();
  // Spelled "Resouce" here but "Resource" in MMResourceScene above. Both follow their class
  // declarations, so changing a spelling in this list alone does not compile.
  registry.Register<MMUIShooterResouceScene>();

  // Level data, the level list and the resources that scenes share.
  registry.Register<MMLevelManager>();
  registry.Register<MMListAllMapKind>();
  registry.Register<MMReadDataJson>();
  // Declared in game/data, unlike the similarly named scene classes of the group above, which come
  // from game/content.
  registry.Register<MMResouces>();

  // The level map: strips, rows, buttons and the map popup.
  registry.Register<MMBtnPlayNow>();
  registry.Register<MMButtonChild>();
  registry.Register<MMButtonMap>();
  registry.Register<MMDropDownBtn>();
  registry.Register<MMLazyRows>();
  registry.Register<MMMapChild>();
  registry.Register<MMMapStrip>();
  registry.Register<MMPopupMap>();
  registry.Register<MMScrollView>();
  registry.Register<MMSelectChild>();
  // The spelling is the class's own, as with MMSelectChild above, which has a single "l"; a search
  // for one form misses the other.
  registry.Register<MMSellectContant>();

  // The menu scene, its panels and the sound switches.
  registry.Register<MMActivitiPanel>();
  registry.Register<MMButtonManager>();
  registry.Register<MMButtonMusic>();
  registry.Register<MMFacebook>();
  registry.Register<MMLearderboard>();
  // MMPopup, the base class of this popup and of MMPopupSetting, has no line of its own here: the
  // list holds the derived popups.
  registry.Register<MMPopupRating>();
  registry.Register<MMButtonPlayAid>();
  registry.Register<MMButtonSound>();
  registry.Register<MMBtnUpdateLevel>();
  registry.Register<MMMenuSceneManager>();
  registry.Register<MMPopupSetting>();
  // Unlike the two popups above that derive from MMPopup, this one derives directly from
  // engine::Component, so a change to MMPopup does not reach it.
  registry.Register<MMPopup_Quit>();
  // Registering the type creates no player. The one live copy is settled when a scene's MMSound
  // wakes and claims the static Instance.
  registry.Register<MMSound>();

  // Play: the chain, the marbles, the shooter, items and the track furniture.
  registry.Register<MMBarrierCotroller>();
  registry.Register<MMBtnItem>();
  registry.Register<MMChangeMarble>();
  registry.Register<MMColorTextScore>();
  registry.Register<MMDestroyText>();
  registry.Register<MMGamePlaySceneManager>();
  registry.Register<MMGiftRandom>();
  registry.Register<MMImaGiftMarble>();
  registry.Register<MMLevel>();
  registry.Register<MMMablesController>();
  registry.Register<MMMarble>();
  registry.Register<MMMarbleSprite>();
  registry.Register<MMMarbleSymbol>();
  // Lines within a group are not in alphabetical order, so search for a class name before adding
  // it.
  registry.Register<MMAimGuide>();
  registry.Register<MMPusher>();
  registry.Register<MMShooterAnimControl>();
  registry.Register<MMShooterController>();
  // Not a variant spelling of MMShooterController above but a separate class with its own header.
  registry.Register<MMShoterControllShader>();
  registry.Register<MMTopDownMarble>();
  registry.Register<MMTunnelGate>();

  // Popups, result screens, backgrounds and small effects.
  registry.Register<MMExplosive>();
  registry.Register<MMPanelSelectClassic>();
  registry.Register<MMPoolParticleManager>();
  registry.Register<MMPopupGamePause>();
  registry.Register<MMPopupGameResult>();
  registry.Register<MMPopupQuestion>();
  registry.Register<MMPopupResultControll>();
  registry.Register<MMPopupResultLose>();
  registry.Register<MMPopupUnfinishedGame>();
  registry.Register<MMRollIma>();
  // Tutorial by name, yet declared in game/effects and therefore listed with the backgrounds; the
  // same split separates MMPopupGamePause above from MMPopupGamePauseTutorial in the tutorial
  // group.
  registry.Register<MMScaleBGTutorial>();
  registry.Register<MMScaleBackGround>();
  registry.Register<MMScaleBackGroundGameplay>();
  registry.Register<MMShaderMarble>();
  registry.Register<MMStarChild>();
  registry.Register<MMTextChild>();

  // Lives, gold and the shop.
  registry.Register<MMBuyGold>();
  // Popups that belong to the shop are kept in this group instead of with the general popups
  // above, matching their game/economy headers.
  registry.Register<MMPopup_RemoveAds>();
  registry.Register<MMShowBtnRestore>();
  registry.Register<MMChangeImaBuyItem>();
  registry.Register<MMGoldOfPlayer>();
  registry.Register<MMInstanTxtMinusHeart>();
  registry.Register<MMPanelPlusHeartADS>();
  registry.Register<MMShopHelp>();
  registry.Register<MMShopManager>();
  registry.Register<MMTimeManager>();
  registry.Register<MMTimeToPlay>();
  registry.Register<MMDailyReward>();
  registry.Register<MMAlertPopup>();
  registry.Register<MMBannerSpace>();
  registry.Register<MMPopupClamGift>();
  registry.Register<MMLightSpin>();
  registry.Register<MMPanelWatchAds>();
  registry.Register<MMPopupReceiveGift>();
  registry.Register<MMSpinAnimationRotation>();
  // A friend of MMUiBtnSpine, the next entry, whose countdown it can therefore reach directly.
  // Renaming either class means changing that friend declaration as well as this list.
  registry.Register<MMSpinController>();
  // The one entry of this group whose header is in game/menu; it stands here beside the spin
  // classes it works with.
  registry.Register<MMUiBtnSpine>();

  // The services bridge and the application hooks.
  registry.Register<MMFireBaseData>();
  registry.Register<MMGameTime>();

  // The tutorial scene, its popups and pointers.
  registry.Register<MMBtnItemTutorial>();
  registry.Register<MMMablesTutorialController>();
  registry.Register<MMPanelBeginTutorial>();
  registry.Register<MMPopupGamePauseTutorial>();
  // Written with an underscore, like MMPopup_Quit and MMPopup_RemoveAds, while the other popups
  // have none.
  registry.Register<MMPopup_Tutorial>();
  registry.Register<MMTutorialMap1>();
  registry.Register<MMTutorialResult>();
  registry.Register<MMTutorialSceneManager>();
  registry.Register<MMTutorialTheFirstTime>();
  registry.Register<MMUIHubTutorial>();

  // Adventure levels, the boss and the menu decorations.
  registry.Register<MMBGAdventureController>();
  registry.Register<MMBonusLevel>();
  registry.Register<MMBossControll>();
  registry.Register<MMFlowerDrop>();
  registry.Register<MMGameplayAdventureSceneManager>();
  registry.Register<MMHowPlayAdventure>();
  registry.Register<MMMarbleUI>();
  registry.Register<MMResultAdventure>();
  registry.Register<MMSpinTopCollider>();
  registry.Register<MMThornDrop>();
  // Begins with "MM" followed by a lower-case "a", where MMMarbleUI above has a third capital;
  // both match their declarations.
  registry.Register<MMarbleAdventureController>();

  // The web service client.
  registry.Register<CORE::WebService>();
  // Registered in addition to CORE::WebService above, which needs its qualifier because it lives
  // in another namespace. No include here carries that class's plain name, so its declaration
  // arrives through one of the listed headers; take care when removing an include that looks
  // unused.
  registry.Register<MARWebService>();
}

}  // namespace ZOLT::MARBLE
