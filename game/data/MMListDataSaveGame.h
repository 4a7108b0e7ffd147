#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/MMDataSaveGame.h"

namespace ZOLT::MARBLE {

/// The stored form of the saved level list: one JSON text per record, kept as strings inside
/// an outer JSON object {"ListData":["{\"Score\":0,\"Star\":0}",...]}.
class MMListDataSaveGame final {
 public:
  std::vector<std::string> ListData;

  /// Each record turned into its JSON text, in list order.
  static MMListDataSaveGame FromRecords(const std::vector<MMDataSaveGame>& records);

  /// Compact JSON text of the whole list object.
  std::string ToJson() const;
  /// The list object of `json`, or nullopt when it is not an object whose "ListData" is an
  /// array. Elements that are not strings come back as empty strings (which no record
  /// parses from), so positions stay aligned with level indexes.
  static std::optional<MMListDataSaveGame> FromJson(std::string_view json);
};

}  // namespace ZOLT::MARBLE
