/*
 * Builds the promote list from a reply, checking each level before going deeper. A missing or null
 * "Data" or "Items" still gives a valid result with nothing in it.
 */
#include "game/webservice/JSONPromoteList.h"

#include <nlohmann/json.hpp>

namespace ZOLT::CORE {

std::optional<JSONPromoteList> JSONPromoteList::FromJson(std::string_view text) {
  const nlohmann::json reply = ParseObject(text);
  JSONPromoteList list;
  if (reply.is_discarded() || !list.ReadFrom(reply)) return std::nullopt;
  const auto data = reply.find("Data");
  if (data == reply.end() || data->is_null()) return list;
  if (!data->is_object()) return std::nullopt;
  JSONPromoteListData& read = list.Data.emplace();
  const auto items = data->find("Items");
  if (items == data->end() || items->is_null()) return list;
  if (!items->is_array() || items->size() > kMaxItems) return std::nullopt;
  read.Items.reserve(items->size());
  for (const nlohmann::json& element : *items) {
    // One unreadable item refuses the whole list; the items already read are discarded with it.
    if (!read.Items.emplace_back().ReadFrom(element)) return std::nullopt;
  }
  return list;
}

}  // namespace ZOLT::CORE
