#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

namespace ZOLT::MARBLE {

/// One colour collection of "collection_marbles.json": the chains of a level's one or two
/// tracks (8-character colour codes, front marble first) and its law values. The four law
/// flags travel in the file but play derives them from `GameLaw`.
struct MMDataJson {
  std::string CollectionMarbleOne;
  std::string CollectionMarbleTwo;
  std::int32_t GameLaw = 0;
  bool IsLawTwo = false;
  bool IsLawOne = false;
  bool IsLawSpecial = false;
  bool IsBoss = false;
  std::int32_t NumberTwoMarble = 0;
  std::int32_t FItimeLaw = 0;
  std::int32_t ScoreLaw = 0;
  std::int32_t BounsGold = 0;

  /// Reads a collection object: every member under its field name, missing members left at
  /// empty / zero / false, unknown members ignored. False with `problem` naming the member when
  /// the value is not an object or a member has the wrong type (or an integer out of range).
  static bool FromJson(const nlohmann::json& value, MMDataJson& out, std::string& problem);

  friend bool operator==(const MMDataJson&, const MMDataJson&) = default;
};

}  // namespace ZOLT::MARBLE
