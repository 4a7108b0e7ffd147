#pragma once

#include <optional>
#include <string_view>

#include "game/webservice/JSONAppInfoData.h"
#include "game/webservice/JSONWrapper.h"

namespace ZOLT::CORE {

/// The reply to "AppInfo".
struct JSONAppInfo : JSONWrapper {
  /// Present when the reply's "Data" is an object.
  std::optional<JSONAppInfoData> Data;

  /// The reply read from its text; nullopt when it is not a reply (see JSONWrapper) or its
  /// "Data" is neither an object nor null.
  static std::optional<JSONAppInfo> FromJson(std::string_view text);
};

}  // namespace ZOLT::CORE
