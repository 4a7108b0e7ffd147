/*
 * Chooses the level on Awake and announces its start on Start, which reads the index Awake has
 * set. The level count comes through a virtual call, so a derived scene can supply its own range.
 */
#include "game/gameplay/MMGamePlaySceneManager.h"

#include "game/data/MMDataManager.h"
#include "game/data/MMLevelManager.h"
#include "game/economy/MMAdsManager.h"
#include "game/services/MMFireBaseData.h"

namespace ZOLT::MARBLE {

void MMGamePlaySceneManager::Awake() {
  MMDataManager& data = MMDataManager::Instance();
  const int count = _LevelsCount();
  const int stored = data.LevelMain();
  // With 100 levels, a stored 99 is kept and 100 becomes 0. Without a level manager the count is
  // 0, so the index is 0 too.
  CurrentLevelIndex = stored >= 0 && stored < count ? stored : 0;
  data.ISENDMAP(false);
}

int MMGamePlaySceneManager::_LevelsCount() const {
  const MMLevelManager* levels = MMLevelManager::Instance();
  return levels ? levels->MainLevelsCount() : 0;
}

void MMGamePlaySceneManager::Start() {
  MMAdsManager::ShowBaner("game");
  MMFireBaseData::LogEventOpeningScene("SceneGPlay", "Opening", 1);
  MMFireBaseData::LogEventGamePlay("Begin", "Times", CurrentLevelIndex + 1, 1);
  MMDataManager& data = MMDataManager::Instance();
  data.TotalTimesBeginAllMap(data.TotalTimesBeginAllMap() + 1);
}

}  // namespace ZOLT::MARBLE
