/*
 * Hands out one process-wide set of flags; a reset overwrites that same object, so references stay
 * valid.
 */
#include "game/gameplay/MMGamePlayManager.h"

namespace ZOLT::MARBLE {

MMGamePlayManager& MMGamePlayManager::getInstance() {
  static MMGamePlayManager instance;
  return instance;
}

void MMGamePlayManager::ResetInstanceForTests() {
  getInstance() = MMGamePlayManager{};
}

}  // namespace ZOLT::MARBLE
