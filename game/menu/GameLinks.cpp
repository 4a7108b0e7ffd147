/*
 * Reads link settings from a JSON file over built-in defaults and builds the store page's address
 * from them.
 */
#include "game/menu/GameLinks.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/FileBytes.h"
#include "engine/net/UrlEncoding.h"

namespace ZOLT::MARBLE {

GameLinks GameLinks::Read(const std::string& contentDir) {
  GameLinks links;
  const auto bytes =
      engine::ReadFileBytes(std::filesystem::path(contentDir) / "config" / "links.json");
  if (!bytes) return links;
  // With exceptions turned off, broken JSON gives a discarded value, which is not an object, so
  // the defaults are returned.
  const auto doc = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
  if (!doc.is_object()) return links;
  const auto text = [&doc](const char* key, const std::string& fallback) {
    const auto it = doc.find(key);
    return it != doc.end() && it->is_string() ? it->get<std::string>() : fallback;
  };
  links.storeHost = text("storeHost", links.storeHost);
  links.applicationId = text("applicationId", links.applicationId);
  links.socialPage = text("socialPage", links.socialPage);
  return links;
}

std::string GameLinks::StorePage() const {
  // Trims a copy, so a host set with or without a trailing slash gives the same address.
  std::string host = storeHost;
  while (!host.empty() && host.back() == '/') host.pop_back();
  return host + "/store/apps/details?id=" + engine::PercentEncode(applicationId);
}

}  // namespace ZOLT::MARBLE
