#pragma once

#include <string>
#include <vector>

#include "game/content/MMDownloadBytes.h"

namespace ZOLT::MARBLE {

/// The stamps of the AsetBundles files: cloud file "Android/AssetBundles/2/2.json", stored as
/// DictAssetBundles.
class MMCSAssetBundles final : public MMDownloadBytes {
 public:
  static constexpr const char* kCloudPath = "Android/AssetBundles/2/2.json";
  /// The plain names, which also seed an empty stored map.
  static std::vector<std::string> Names();

  MMCSAssetBundles();

 private:
  const StringMap& _Stored() const override;
};

}  // namespace ZOLT::MARBLE
