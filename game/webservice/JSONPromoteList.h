#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "game/webservice/JSONPromoteListData.h"
#include "game/webservice/JSONWrapper.h"

namespace ZOLT::CORE {

/// The reply to "PromoteList".
struct JSONPromoteList : JSONWrapper {
  /// Longest list read; a longer one is refused whole.
  static constexpr std::size_t kMaxItems = 64;

  /// Present when the reply's "Data" is an object.
  std::optional<JSONPromoteListData> Data;

  /// The reply read from its text; nullopt when it is not a reply (see JSONWrapper), its
  /// "Data" is neither an object nor null, its "Items" neither a list nor null, the list is
  /// longer than kMaxItems or an item cannot be read (JSONPromoteItem::ReadFrom).
  static std::optional<JSONPromoteList> FromJson(std::string_view text);
};

}  // namespace ZOLT::CORE
