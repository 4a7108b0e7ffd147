#include "game/content/MMResourceScene.h"

#include "game/content/DevStart.h"
#include "game/content/SceneLoaders.h"
#include "game/data/MMDataManager.h"
#include "game/services/MMFireBaseData.h"

namespace ZOLT::MARBLE {

void MMResourceScene::Start() {
  MMDataManager::Instance().ISENDMAP(false);
  MMFireBaseData::LogEventOpeningScene("SceneResource", "Opening", 1);
  StartSequence(SceneLoaders::Slow(DevStart::SceneNameAfterResource(), kMinimumShowSeconds, true));
}

}  // namespace ZOLT::MARBLE
