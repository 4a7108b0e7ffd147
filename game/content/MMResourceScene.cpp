/*
 * Clears the end-of-map flag, logs the opening, then hands the next scene's name and a minimum
 * show time to the slow loader.
 */
#include "game/content/MMResourceScene.h"

#include "game/content/MMDownLoadSceneManager.h"
#include "game/content/SceneLoaders.h"
#include "game/data/MMDataManager.h"
#include "game/services/MMFireBaseData.h"

namespace ZOLT::MARBLE {

void MMResourceScene::Start() {
  MMDataManager::Instance().ISENDMAP(false);
  MMFireBaseData::LogEventOpeningScene("SceneResource", "Opening", 1);
  StartSequence(SceneLoaders::Slow(SceneAfterSplash(), kMinimumShowSeconds, true));
}

std::string MMResourceScene::SceneAfterSplash() {
  // Asked anew at each start, and its answer is used unchecked.
  if (_nextScene != nullptr) return _nextScene();
  return SceneLoaders::SceneName(MMDownLoadSceneManager::SceneMenu, "MenuScene");
}

}  // namespace ZOLT::MARBLE
