#pragma once

// Sets what the services' remote configuration would have brought, for the content flow tests.

#include <map>
#include <string>

#include "game/services/MMFireBaseData.h"

namespace ZOLT::MARBLE {

struct MMFireBaseDataTestAccess {
  /// The configuration is in: `androidVersions` maps application versions to data versions.
  static void ConfigurationIn(MMFireBaseData& services,
                              std::map<std::string, std::string> androidVersions = {}) {
    services._isUpdateResources = true;
    services._VersionData["android"] = std::move(androidVersions);
  }
  /// ... and it announced a newer data version.
  static void AnnounceData(MMFireBaseData& services) {
    services._updateVersion = MMFireBaseData::UpdateVersion::Update;
    services._IsUpdateData = true;
  }
};

}  // namespace ZOLT::MARBLE
