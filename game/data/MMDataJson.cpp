/*
 * Turns one JSON object into an MMDataJson record. The three readers share one contract: an absent
 * member succeeds and leaves the field at its default, while a member of the wrong type fills
 * `problem` and returns false. FromJson runs them over a local record and hands it out only when
 * all of them succeeded, so a failed read leaves the caller's record as it was.
 */
#include "game/data/MMDataJson.h"

#include <limits>

namespace ZOLT::MARBLE {

namespace {

bool ReadString(const nlohmann::json& obj, const char* name, std::string& out,
                std::string& problem) {
  const auto it = obj.find(name);
  if (it == obj.end()) return true;
  if (!it->is_string()) {
    problem = std::string("member '") + name + "' is not a text";
    return false;
  }
  out = it->get<std::string>();
  return true;
}

bool ReadInt(const nlohmann::json& obj, const char* name, std::int32_t& out, std::string& problem) {
  const auto it = obj.find(name);
  if (it == obj.end()) return true;
  const bool whole = it->is_number_integer();
  // is_number_integer is also true for unsigned values, which need their own comparison: read as
  // signed 64-bit, 18446744073709551615 would turn into -1 and pass. So 3000000000 is refused, -5
  // is accepted, and 1.0 is refused because it is stored as a float.
  const bool inRange =
      whole && (it->is_number_unsigned()
                    ? it->get<std::uint64_t>() <=
                          static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())
                    : it->get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                          it->get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max());
  if (!inRange) {
    problem = std::string("member '") + name + "' is not a whole number in 32-bit range";
    return false;
  }
  out = static_cast<std::int32_t>(it->get<std::int64_t>());
  return true;
}

bool ReadBool(const nlohmann::json& obj, const char* name, bool& out, std::string& problem) {
  const auto it = obj.find(name);
  if (it == obj.end()) return true;
  if (!it->is_boolean()) {
    problem = std::string("member '") + name + "' is not true or false";
    return false;
  }
  out = it->get<bool>();
  return true;
}

}  // namespace

bool MMDataJson::FromJson(const nlohmann::json& value, MMDataJson& out, std::string& problem) {
  if (!value.is_object()) {
    problem = "value is not an object";
    return false;
  }
  MMDataJson d;
  // The && chain stops at the first failure, so `problem` names the first bad member in this
  // order.
  const bool ok = ReadString(value, "CollectionMarbleOne", d.CollectionMarbleOne, problem) &&
                  ReadString(value, "CollectionMarbleTwo", d.CollectionMarbleTwo, problem) &&
                  ReadInt(value, "GameLaw", d.GameLaw, problem) &&
                  ReadBool(value, "IsLawTwo", d.IsLawTwo, problem) &&
                  ReadBool(value, "IsLawOne", d.IsLawOne, problem) &&
                  ReadBool(value, "IsLawSpecial", d.IsLawSpecial, problem) &&
                  ReadBool(value, "IsBoss", d.IsBoss, problem) &&
                  ReadInt(value, "NumberTwoMarble", d.NumberTwoMarble, problem) &&
                  ReadInt(value, "FItimeLaw", d.FItimeLaw, problem) &&
                  ReadInt(value, "ScoreLaw", d.ScoreLaw, problem) &&
                  ReadInt(value, "BounsGold", d.BounsGold, problem);
  if (ok) out = std::move(d);
  return ok;
}

}  // namespace ZOLT::MARBLE
