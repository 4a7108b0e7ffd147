/*
 * Turns the app information reply into a struct: first the shared members through JSONWrapper,
 * then "Data", of which only the presence is recorded.
 */
#include "game/webservice/JSONAppInfo.h"

#include <nlohmann/json.hpp>

namespace ZOLT::CORE {

std::optional<JSONAppInfo> JSONAppInfo::FromJson(std::string_view text) {
  const nlohmann::json reply = ParseObject(text);
  JSONAppInfo info;
  if (reply.is_discarded() || !info.ReadFrom(reply)) return std::nullopt;
  if (const auto it = reply.find("Data"); it != reply.end() && !it->is_null()) {
    if (!it->is_object()) return std::nullopt;
    info.Data.emplace();
  }
  return info;
}

}  // namespace ZOLT::CORE
