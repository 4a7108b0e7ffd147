/*
 * Holds the level read from the data manager once, at creation, and a win count that starts at 0
 * with each new instance.
 */
#include "game/data/MMSingletonData.h"

#include "game/data/MMDataManager.h"

namespace ZOLT::MARBLE {

std::unique_ptr<MMSingletonData> MMSingletonData::_instance;

MMSingletonData::MMSingletonData() : _Level(MMDataManager::Instance().LevelMain()) {}

MMSingletonData& MMSingletonData::Instance() {
  if (!_instance) _instance.reset(new MMSingletonData());
  return *_instance;
}

void MMSingletonData::ResetInstanceForTests() {
  _instance.reset();
}

// The first win returns 1.
int MMSingletonData::setWinCount() {
  return ++_WinCount;
}

}  // namespace ZOLT::MARBLE
