/*
 * Gives the base download five background names and their cloud path, with the saved stamps read
 * from MMDataManager on request.
 */
#include "game/content/MMCSBackGrounds.h"

#include "game/data/MMDataManager.h"

namespace ZOLT::MARBLE {

std::vector<std::string> MMCSBackGrounds::Names() {
  return {"0", "1", "2", "3", "4"};
}

MMCSBackGrounds::MMCSBackGrounds() : MMDownloadBytes(kCloudPath, Names()) {}

const MMDownloadBytes::StringMap& MMCSBackGrounds::_Stored() const {
  return MMDataManager::Instance().DictBackGrounds();
}

}  // namespace ZOLT::MARBLE
