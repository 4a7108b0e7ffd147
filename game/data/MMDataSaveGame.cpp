/*
 * Turns one level record into a small JSON object and back, checking each number's range so that a
 * value too large for an int rejects the whole record.
 */
#include "game/data/MMDataSaveGame.h"

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

namespace ZOLT::MARBLE {
namespace {

// True when `doc` has no member `name` (the field keeps its value) or an int32 there.
bool ReadInt32(const nlohmann::json& doc, const char* name, int& out) {
  const auto it = doc.find(name);
  if (it == doc.end()) return true;
  // The parser marks non-negative integers as unsigned, so ordinary scores take this branch;
  // 2147483648 is refused here instead of wrapping to a negative int.
  if (it->is_number_unsigned()) {
    const auto v = it->get<std::uint64_t>();
    if (v > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return false;
    out = static_cast<int>(v);
    return true;
  }
  if (!it->is_number_integer()) return false;
  const auto v = it->get<std::int64_t>();
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
  out = static_cast<int>(v);
  return true;
}

}  // namespace

std::string MMDataSaveGame::ToJson() const {
  nlohmann::ordered_json doc;
  doc["Score"] = Score;
  doc["Star"] = Star;
  return doc.dump();
}

std::optional<MMDataSaveGame> MMDataSaveGame::FromJson(std::string_view json) {
  const auto doc = nlohmann::json::parse(json, nullptr, /*allow_exceptions=*/false);
  // A syntax error does not throw but yields a discarded value, which is not an object either, so
  // this test covers both.
  if (!doc.is_object()) return std::nullopt;
  MMDataSaveGame record;
  if (!ReadInt32(doc, "Score", record.Score) || !ReadInt32(doc, "Star", record.Star)) {
    return std::nullopt;
  }
  return record;
}

}  // namespace ZOLT::MARBLE
