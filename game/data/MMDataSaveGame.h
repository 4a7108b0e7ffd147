#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ZOLT::MARBLE {

/// Best result on one level: one record per 0-based level index, shared by classic and
/// adventure levels.
class MMDataSaveGame final {
 public:
  int Score = 0;  // best score reached
  int Star = 0;   // best star count, 0 to 3

  /// Compact JSON with the fields in declaration order: {"Score":0,"Star":0}.
  std::string ToJson() const;
  /// Reads what ToJson writes. A missing field stays 0 and unknown members are ignored;
  /// text that is not a JSON object, or a field that is not an int32, gives nullopt.
  static std::optional<MMDataSaveGame> FromJson(std::string_view json);

  friend bool operator==(const MMDataSaveGame&, const MMDataSaveGame&) = default;
};

}  // namespace ZOLT::MARBLE
