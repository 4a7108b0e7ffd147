/*
 * Makes the holder on first request and empties one static marble table in place, both when a
 * holder is made and when it is dropped.
 */
#include "game/data/MMGameDataController.h"

namespace ZOLT::MARBLE {

std::unique_ptr<MMGameDataController> MMGameDataController::_instance;
ZOLT::MARBLE::MARTable MMGameDataController::MARTable;

MMGameDataController::MMGameDataController() {
  MARTable = ZOLT::MARBLE::MARTable();
}

MMGameDataController& MMGameDataController::getInstance() {
  if (!_instance) _instance.reset(new MMGameDataController());
  return *_instance;
}

void MMGameDataController::Reset() {
  _instance.reset();
  MARTable.Reset();
}

}  // namespace ZOLT::MARBLE
