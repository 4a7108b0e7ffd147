/*
 * Gives the base download the numbered map kinds and their cloud path, and the stamps saved in
 * MMDataManager.
 */
#include "game/content/MMCSMapKinds.h"

#include "game/data/MMDataManager.h"

namespace ZOLT::MARBLE {

std::vector<std::string> MMCSMapKinds::Names() {
  std::vector<std::string> names;
  // Both ends count: "1" to "57", with no "0".
  for (int n = 1; n <= 57; ++n) names.push_back(std::to_string(n));
  return names;
}

MMCSMapKinds::MMCSMapKinds() : MMDownloadBytes(kCloudPath, Names()) {}

const MMDownloadBytes::StringMap& MMCSMapKinds::_Stored() const {
  return MMDataManager::Instance().DictMapKinds();
}

}  // namespace ZOLT::MARBLE
