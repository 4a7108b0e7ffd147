/*
 * Turns the next-scene choice into a scene name: ClassicGame gives the game scene, any other value
 * the menu scene.
 */
#include "game/content/DevStart.h"

#include "game/content/MMDownLoadSceneManager.h"
#include "game/content/SceneLoaders.h"

namespace ZOLT::MARBLE {

std::string DevStart::SceneNameAfterResource() {
  if (_next == NextScene::ClassicGame) {
    return SceneLoaders::SceneName(MMDownLoadSceneManager::SceneGame, "SceneGame");
  }
  return SceneLoaders::SceneName(MMDownLoadSceneManager::SceneMenu, "MenuScene");
}

}  // namespace ZOLT::MARBLE
