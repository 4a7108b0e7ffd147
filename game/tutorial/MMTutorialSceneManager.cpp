/*
 * Prepares the tutorial scene when it starts: shows the banner, resets the result-screen flag and
 * logs the scene's opening.
 */
#include "game/tutorial/MMTutorialSceneManager.h"

#include "game/data/MMDataManager.h"
#include "game/economy/MMAdsManager.h"
#include "game/services/MMFireBaseData.h"

namespace ZOLT::MARBLE {

void MMTutorialSceneManager::Start() {
  MMAdsManager::ShowBaner("tutorial");
  MMDataManager::Instance().ISENDMAP(false);
  MMFireBaseData::LogEventOpeningScene("SceneTutorial", "Opening", 1);
}

}  // namespace ZOLT::MARBLE
