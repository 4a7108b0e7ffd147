/*
 * Holds the checks shared by the web service replies: ParseObject bounds and parses the text, then
 * ReadFrom takes the common members through ReadInt32 and ReadText. Both readers treat an absent
 * or null member as success and leave the output untouched.
 */
#include "game/webservice/JSONWrapper.h"

#include <limits>
#include <nlohmann/json.hpp>

namespace ZOLT::CORE {
namespace {

bool ReadInt32(const nlohmann::json& object, const char* name, std::int32_t& out) {
  const auto it = object.find(name);
  if (it == object.end() || it->is_null()) return true;
  // Unsigned values are tested first, in their own type: 18446744073709551615 read as int64 would
  // become -1 and pass the range check below.
  if (it->is_number_unsigned()) {
    const auto v = it->get<std::uint64_t>();
    if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return false;
    out = static_cast<std::int32_t>(v);
    return true;
  }
  // Numbers with a fraction part or exponent are refused too, even 1.0, since the parser stores
  // them as floating point.
  if (!it->is_number_integer()) return false;
  const auto v = it->get<std::int64_t>();
  if (v < std::numeric_limits<std::int32_t>::min() ||
      v > std::numeric_limits<std::int32_t>::max()) {
    return false;
  }
  out = static_cast<std::int32_t>(v);
  return true;
}

}  // namespace

nlohmann::json JSONWrapper::ParseObject(std::string_view text) {
  if (text.size() > kMaxReplyBytes) return nlohmann::json(nlohmann::json::value_t::discarded);
  // With exceptions turned off, malformed text gives a discarded value, which is not an object and
  // is caught by the next check.
  nlohmann::json reply = nlohmann::json::parse(text, nullptr, false);
  if (!reply.is_object()) return nlohmann::json(nlohmann::json::value_t::discarded);
  return reply;
}

bool JSONWrapper::ReadText(const nlohmann::json& object, const char* name, std::size_t maxBytes,
                           std::string& out) {
  const auto it = object.find(name);
  if (it == object.end() || it->is_null()) return true;
  if (!it->is_string()) return false;
  const auto& text = it->get_ref<const std::string&>();
  if (text.size() > maxBytes) return false;
  out = text;
  return true;
}

bool JSONWrapper::ReadFrom(const nlohmann::json& reply) {
  // Reading stops at the first bad member, and those before it are already filled, so after false
  // the struct must not be used.
  return ReadInt32(reply, "Result", Result) && ReadInt32(reply, "Code", Code) &&
         ReadText(reply, "Token", kMaxTextBytes, Token) &&
         ReadText(reply, "GameName", kMaxTextBytes, GameName) &&
         ReadText(reply, "DevName", kMaxTextBytes, DevName);
}

}  // namespace ZOLT::CORE
