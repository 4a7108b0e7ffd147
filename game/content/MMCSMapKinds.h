#pragma once

#include <string>
#include <vector>

#include "game/content/MMDownloadBytes.h"

namespace ZOLT::MARBLE {

/// The stamps of the MapKind files: cloud file "Android/MapKind/MapKind.json", stored as
/// DictMapKinds.
class MMCSMapKinds final : public MMDownloadBytes {
 public:
  static constexpr const char* kCloudPath = "Android/MapKind/MapKind.json";
  /// The plain names, which also seed an empty stored map.
  static std::vector<std::string> Names();

  MMCSMapKinds();

 private:
  const StringMap& _Stored() const override;
};

}  // namespace ZOLT::MARBLE
