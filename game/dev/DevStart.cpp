/*
 * Chooses the scene that follows the resource scene. The choice is stored first and the resource
 * scene gets a function, not a name, so the name is worked out only when it is called.
 */
#include "game/dev/DevStart.h"

#include "game/content/MMDownLoadSceneManager.h"
#include "game/content/MMResourceScene.h"
#include "game/content/SceneLoaders.h"
#include "game/data/MMDataManager.h"
#include "game/data/MMReadDataJson.h"

namespace ZOLT::MARBLE {

void DevStart::SceneAfterResource(NextScene value) {
  _next = value;
  MMResourceScene::NextScene(&DevStart::SceneNameAfterResource);
}

void DevStart::ResetForTests() {
  _next = NextScene::Menu;
  MMResourceScene::NextScene(nullptr);
}

std::string DevStart::SceneNameAfterResource() {
  if (_next == NextScene::Game) {
    MMDataManager& data = MMDataManager::Instance();
    // With no catalogue or no levels the rule is not updated, and IsPlayAdventure answers from
    // what the player data already holds.
    if (MMReadDataJson* catalogue = MMReadDataJson::Instance();
        catalogue != nullptr && catalogue->MainLevelsCount() > 0) {
      catalogue->UpdateRulesMarbles(data.LevelMain());
    }
    if (data.IsPlayAdventure()) {
      return SceneLoaders::SceneName(MMDownLoadSceneManager::SceneAdventure, "SceneAdventure");
    }
    return SceneLoaders::SceneName(MMDownLoadSceneManager::SceneGame, "SceneGame");
  }
  return SceneLoaders::SceneName(MMDownLoadSceneManager::SceneMenu, "MenuScene");
}

}  // namespace ZOLT::MARBLE
