/*
 * Logs the opening of the loading scene when the component starts.
 */
#include "game/content/MMLoadSceneManager.h"

#include "game/services/MMFireBaseData.h"

namespace ZOLT::MARBLE {

void MMLoadSceneManager::Start() {
  MMFireBaseData::LogEventOpeningScene("SceneLoadGame", "Opening", 1);
}

}  // namespace ZOLT::MARBLE
