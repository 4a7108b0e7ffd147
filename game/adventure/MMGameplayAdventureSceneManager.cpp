/*
 * Makes the inherited scene entry count adventure levels, with 0 when there is no level manager.
 */
#include "game/adventure/MMGameplayAdventureSceneManager.h"

#include "game/data/MMLevelManager.h"

namespace ZOLT::MARBLE {

int MMGameplayAdventureSceneManager::_LevelsCount() const {
  const MMLevelManager* levels = MMLevelManager::Instance();
  return levels ? levels->AdventureLevelsCount() : 0;
}

}  // namespace ZOLT::MARBLE
