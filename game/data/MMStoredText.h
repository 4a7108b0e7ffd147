#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace ZOLT::MARBLE {

/// The text forms of the player data values the data manager keeps in the store, apart from
/// the level list (MMListDataSaveGame). Kept apart from the manager so that they can be read
/// without a store or an engine.
namespace StoredText {

using StringMap = std::map<std::string, std::string>;

/// A tick count as the store writes it: decimal.
std::string TicksText(std::int64_t ticks);
/// The whole text as a decimal int64; nullopt for anything else.
std::optional<std::int64_t> ParseTicks(std::string_view text);

/// A resource map (name to stamp) as Base64 of a JSON object of strings.
std::string EncodeDict(const StringMap& map);
/// Reads what EncodeDict writes; nullopt when the text is not Base64 of a JSON object whose
/// members are all strings.
std::optional<StringMap> DecodeDict(std::string_view text);

}  // namespace StoredText
}  // namespace ZOLT::MARBLE
