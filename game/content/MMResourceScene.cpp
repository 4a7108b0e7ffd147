#include "game/content/MMResourceScene.h"

#include "game/content/MMDownLoadSceneManager.h"
#include "game/content/SceneLoaders.h"
#include "game/data/MMDataManager.h"
#include "game/services/MMFireBaseData.h"

namespace ZOLT::MARBLE {

void MMResourceScene::Start() {
  MMDataManager::Instance().ISENDMAP(false);
  MMFireBaseData::LogEventOpeningScene("SceneResource", "Opening", 1);
  const std::string menu = SceneLoaders::SceneName(MMDownLoadSceneManager::SceneMenu, "MenuScene");
  StartSequence(SceneLoaders::Slow(menu, kMinimumShowSeconds, true), "MMResourceScene.LoadMenu");
}

}  // namespace ZOLT::MARBLE
