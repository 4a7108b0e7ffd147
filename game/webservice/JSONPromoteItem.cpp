/*
 * Reads one promote list element and decides whether its picture link may be kept. A wrong member
 * type fails the item, while an unacceptable link is only logged and emptied, so the game's name
 * survives without a picture.
 */
#include "game/webservice/JSONPromoteItem.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/webservice/JSONWrapper.h"
#include "game/webservice/WebServiceName.h"

namespace ZOLT::CORE {
namespace {

// Only `text` is folded to lower case, so `prefix` must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

}  // namespace

bool JSONPromoteItem::IsAcceptedLink(std::string_view link) {
  if (link.size() > kMaxLinkBytes) return false;
  std::size_t hostAt = 0;
  if (StartsWithNoCase(link, "https://")) {
    hostAt = 8;
  } else if (StartsWithNoCase(link, "http://")) {
    hostAt = 7;
  } else {
    return false;
  }
  if (hostAt >= link.size() || link[hostAt] == '/' || link[hostAt] == '?' || link[hostAt] == '#') {
    return false;
  }
  for (const char c : link) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed and be refused
    // as control bytes.
    const auto b = static_cast<unsigned char>(c);
    if (b <= 0x20 || b == 0x7f) return false;
  }
  return true;
}

bool JSONPromoteItem::ReadFrom(const nlohmann::json& element) {
  if (!element.is_object()) return false;
  std::string link;
  // The link is read without a length limit, so that an overlong one reaches the check below and
  // is dropped instead of failing the item.
  if (!JSONWrapper::ReadText(element, "GameName", JSONWrapper::kMaxTextBytes, GameName) ||
      !JSONWrapper::ReadText(element, "LinkImage", std::string::npos, link)) {
    return false;
  }
  if (!link.empty() && !IsAcceptedLink(link)) {
    engine::log::Warn(
        "[JSONPromoteItem] - '{}': picture link refused (http or https only, at "
        "most {} bytes)",
        WebServiceName::Printable(GameName), kMaxLinkBytes);
    link.clear();
  }
  LinkImage = std::move(link);
  return true;
}

}  // namespace ZOLT::CORE
