#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "game/data/MARMarbleColor.h"
#include "game/gameplay/MMConfig.h"

namespace ZOLT::MARBLE {

/// The fixed rules of the adventure laws, apart from any game: which colours a law counts,
/// the target of a two-colour law, what the boss does at a score, and the laws' names.
class MMLawRules final {
 public:
  MMLawRules() = delete;

  using GAMELAW = MMConfig::GAMELAW;

  /// The boss's behaviour for a score (the controller calls the matching boss operation).
  enum class BossStep { Move, Tho, Angry, Die };

  static bool IsOneColourLaw(std::int32_t law);
  static bool IsTwoColourLaw(std::int32_t law);
  static bool IsSpecialLaw(std::int32_t law);

  /// The colour a one-colour law clears; Violet for any value outside RED_LAW .. ORANGE_LAW.
  static MARMarbleColor OneColour(std::int32_t law);
  /// The pair a two-colour law counts, in the order of the law's name (RED_BLUE_LAW: Red,
  /// Blue); Unknown twice for a value outside RED_BLUE_LAW .. INDIGO_VIOLET_LAW.
  static std::array<MARMarbleColor, 2> TwoColours(std::int32_t law);

  /// The target count of a two-colour law: `total` marbles of the pair at the start times
  /// 1.2, 1.1, 1.0 or 0.9 (`numberTwoMarble` 3, 2, 1, anything else), rounded to the
  /// nearest whole number with halves to even. Computed in integers, so 55 x 1.1 is 60.5
  /// and rounds to 60, not to the 61 a double would give.
  static std::int32_t TwoColourTarget(std::int32_t total, std::int32_t numberTwoMarble);

  /// The boss's behaviour at `score` for the target `scoreLaw` (L): walking below 2L/6,
  /// resting below 3L/6, walking below 4L/6, angry below L, dead from L on. Each threshold
  /// multiplies first and truncates: for L = 5000 they are 1666, 2500 and 3333.
  static BossStep BossStepFor(std::int32_t score, std::int32_t scoreLaw);

  /// The law's enumerator name ("RED_LAW", "DEFAUL_LAW" for 0); "UNKNOWN_LAW" for a value
  /// outside the enumeration.
  static std::string Name(std::int32_t law);
};

}  // namespace ZOLT::MARBLE
