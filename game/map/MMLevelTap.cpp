#include "game/map/MMLevelTap.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/content/SceneLoaders.h"
#include "game/data/MMDataManager.h"
#include "game/data/MMReadDataJson.h"
#include "game/economy/MMAdsManager.h"
#include "game/economy/MMTimeToPlay.h"
#include "game/menu/MMSound.h"

namespace ZOLT::MARBLE {

MMEnumButton MMLevelTap::Look(int level, int highest, int stars) {
  if (stars > 0) return MMEnumButton::Success;
  if (level == highest) return MMEnumButton::Orange;
  return MMEnumButton::Gray;
}

bool MMLevelTap::Tap(engine::Component& owner, int level, int highest, int stars,
                     AdventureFlag flag) {
  if (!IsOpen(level, highest, stars)) return false;
  MMDataManager& data = MMDataManager::Instance();
  if (flag == AdventureFlag::Classic) data.IsPlayAdventure(false);
  MMSound::Play(MUSIC::BUTTON);
  if (data.Live() <= 0) {
    if (engine::GameObject* lives = owner.engine().FindWithTag("PlusLives")) {
      if (auto* panel = lives->GetComponent<MMTimeToPlay>()) panel->_BtnPanelAdsHeart();
    }
    return false;
  }
  MMAdsManager::HideBanner();
  data.LevelMain(level);
  if (flag == AdventureFlag::FromLevelRule) {
    if (MMReadDataJson* catalogue = MMReadDataJson::Instance()) {
      catalogue->UpdateRulesMarbles(level);
    } else {
      data.IsPlayAdventure(false);
    }
  }
  owner.StartSequence(SceneLoaders::Quick("LoadScene"));
  return true;
}

}  // namespace ZOLT::MARBLE
