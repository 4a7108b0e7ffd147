#pragma once

#include <string>
#include <vector>

#include "game/content/MMDownloadBytes.h"

namespace ZOLT::MARBLE {

/// The stamps of the BackGround files: cloud file "Android/BackGround/BackGround.json", stored as
/// DictBackGrounds.
class MMCSBackGrounds final : public MMDownloadBytes {
 public:
  static constexpr const char* kCloudPath = "Android/BackGround/BackGround.json";
  /// The plain names, which also seed an empty stored map.
  static std::vector<std::string> Names();

  MMCSBackGrounds();

 private:
  const StringMap& _Stored() const override;
};

}  // namespace ZOLT::MARBLE
