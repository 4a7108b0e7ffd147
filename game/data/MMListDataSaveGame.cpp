/*
 * Packs level records as JSON texts inside one outer JSON object and unpacks that object into the
 * same list of texts, leaving the records themselves unparsed.
 */
#include "game/data/MMListDataSaveGame.h"

#include <nlohmann/json.hpp>

namespace ZOLT::MARBLE {

MMListDataSaveGame MMListDataSaveGame::FromRecords(const std::vector<MMDataSaveGame>& records) {
  MMListDataSaveGame list;
  list.ListData.reserve(records.size());
  for (const MMDataSaveGame& record : records) list.ListData.push_back(record.ToJson());
  return list;
}

std::string MMListDataSaveGame::ToJson() const {
  nlohmann::json doc;
  doc["ListData"] = ListData;
  // Record texts come from ToJson and are ASCII; replace keeps dump from throwing regardless.
  return doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<MMListDataSaveGame> MMListDataSaveGame::FromJson(std::string_view json) {
  const auto doc = nlohmann::json::parse(json, nullptr, /*allow_exceptions=*/false);
  if (!doc.is_object()) return std::nullopt;
  const auto it = doc.find("ListData");
  if (it == doc.end() || !it->is_array()) return std::nullopt;
  MMListDataSaveGame list;
  list.ListData.reserve(it->size());
  for (const auto& element : *it) {
    // The empty string holds the place of a bad element: in a list of text, number, text, the last
    // one stays at index 2, the level it belongs to.
    list.ListData.push_back(element.is_string() ? element.get<std::string>() : std::string());
  }
  return list;
}

}  // namespace ZOLT::MARBLE
