/*
 * Gives the base download the bundle names and their cloud path, and the stamps saved in
 * MMDataManager.
 */
#include "game/content/MMCSAssetBundles.h"

#include "game/content/MMDownLoadSceneManager.h"
#include "game/data/MMDataManager.h"

namespace ZOLT::MARBLE {

std::vector<std::string> MMCSAssetBundles::Names() {
  // The update walk goes through this same list, so both cover the same bundles.
  return {MMDownLoadSceneManager::ALLFILEUP.begin(), MMDownLoadSceneManager::ALLFILEUP.end()};
}

MMCSAssetBundles::MMCSAssetBundles() : MMDownloadBytes(kCloudPath, Names()) {}

const MMDownloadBytes::StringMap& MMCSAssetBundles::_Stored() const {
  return MMDataManager::Instance().DictAssetBundles();
}

}  // namespace ZOLT::MARBLE
