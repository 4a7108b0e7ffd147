/*
 * Turns tick counts and string maps into storable text and back. The Parse and Decode sides answer
 * nullopt for malformed text instead of throwing, so a caller can treat damaged data as missing.
 */
#include "game/data/MMStoredText.h"

#include <charconv>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <span>

#include "engine/core/Encoding.h"

namespace ZOLT::MARBLE::StoredText {

std::string TicksText(std::int64_t ticks) {
  return std::to_string(ticks);
}

std::optional<std::int64_t> ParseTicks(std::string_view text) {
  std::int64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // Parsing must use up the whole text: "12x" stops at the x and is refused, as are an empty text
  // and a number beyond int64.
  if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
  return value;
}

// The resource maps' byte form inside the Base64 text: a JSON object of strings.
std::string EncodeDict(const StringMap& map) {
  const nlohmann::json doc(map);
  // Invalid UTF-8 is replaced, since the default handler would throw.
  const std::string bytes = doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return engine::encoding::Base64Encode(
      std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

std::optional<StringMap> DecodeDict(std::string_view text) {
  const auto bytes = engine::encoding::Base64Decode(text);
  if (!bytes) return std::nullopt;
  // With exceptions off, bad JSON gives a discarded value, which fails the is_object test.
  const auto doc = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
  if (!doc.is_object()) return std::nullopt;
  StringMap map;
  for (const auto& [name, stamp] : doc.items()) {
    if (!stamp.is_string()) return std::nullopt;
    map.emplace(name, stamp.get<std::string>());
  }
  return map;
}

}  // namespace ZOLT::MARBLE::StoredText
