#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace ZOLT::MARBLE {

/// Static holder of the game's fixed vocabulary and tables: level laws and their groups,
/// play tuning, downloadable file names and reminder texts.
/// The map and list members are built during static initialisation of this library; read them
/// from running code, not from another file's static initialiser.
class MMConfig final {
 public:
  MMConfig() = delete;

  /// How an adventure level is won (a classic level ignores its law). Stored in level data as
  /// its number, so the values are fixed.
  enum class GAMELAW : std::int32_t {
    DEFAUL_LAW = 0,
    RED_LAW = 1,
    BLUE_LAW = 2,
    GREEN_LAW = 3,
    YELLOW_LAW = 4,
    INDIGO_LAW = 5,
    ORANGE_LAW = 6,
    VIOLET_LAW = 7,
    TIME_LAW = 8,
    SCORE_LAW = 9,
    RED_BLUE_LAW = 10,
    RED_GREEN_LAW = 11,
    RED_YELLOW_LAW = 12,
    RED_ORANGE_LAW = 13,
    RED_INDIGO_LAW = 14,
    RED_VIOLET_LAW = 15,
    BLUE_GREEN_LAW = 16,
    BLUE_YELLOW_LAW = 17,
    BLUE_ORANGE_LAW = 18,
    BLUE_INDIGO_LAW = 19,
    BLUE_VIOLET_LAW = 20,
    GREEN_YELLOW_LAW = 21,
    GREEN_ORANGE_LAW = 22,
    GREEN_INDIGO_LAW = 23,
    GREEN_VIOLET_LAW = 24,
    YELLOW_ORANGE_LAW = 25,
    YELLOW_INDIGO_LAW = 26,
    YELLOW_VIOLET_LAW = 27,
    ORANGE_INDIGO_LAW = 28,
    ORANGE_VIOLET_LAW = 29,
    INDIGO_VIOLET_LAW = 30,
    SCORE_BOSS_LAW = 31,
  };

  /// The law groups, each a set kept as a map from law to true. `DEFAUL_LAW` is in none.
  class DICTIONARY_GAME_LAW final {
   public:
    DICTIONARY_GAME_LAW() = delete;

    /// `RED_LAW` .. `VIOLET_LAW`: clear one colour.
    static const std::map<GAMELAW, bool> DicTempOneMarble;
    /// `RED_BLUE_LAW` .. `INDIGO_VIOLET_LAW`: explode a target number of two colours.
    static const std::map<GAMELAW, bool> DicTempTwoMarble;
    /// `SCORE_BOSS_LAW`, `SCORE_LAW`, `TIME_LAW`.
    static const std::map<GAMELAW, bool> DicTempSpecialMarble;
    /// `SCORE_BOSS_LAW`.
    static const std::map<GAMELAW, bool> DicTempBoss;
  };

  /// Play tuning, fixed at build time.
  class GAMEPLAY final {
   public:
    GAMEPLAY() = delete;

    /// A marble's diameter in radii: one marble spacing is radius × SCALE_MARBLE.
    static constexpr float SCALE_MARBLE = 2.0f;
    /// Gap thresholds, in marble spacings, that pick the bounce when two chain parts re-join.
    static constexpr std::array<int, 3> MARBLES_CONNECT_BOUNCING = {8, 6, 4};
    /// Bounce divisors for gaps of at least 8, 6, 4 spacings, and under 4.
    static constexpr std::array<int, 4> MARBLES_SIZE_BOUNCING = {1, 2, 3, 4};
    /// Score term by the size of one exploding group (no entry of 2: a pair scores 1, three 3).
    static constexpr std::array<int, 11> MARBLES_COUNT_COEFFICIENT = {0, 0, 1, 3, 4, 5,
                                                                      6, 7, 8, 9, 10};
    /// Combo multiplier by the 0-based place of a group in one shot's reaction.
    static constexpr std::array<int, 10> EXPLOSIVE_COUNT_COEFFICIENT = {1, 2, 3, 4, 5,
                                                                        6, 7, 8, 9, 10};

    /// MARBLES_COUNT_COEFFICIENT for a group of `groupSize` marbles, the index held to 0..10.
    static int MarblesCountCoefficient(int groupSize);
    /// EXPLOSIVE_COUNT_COEFFICIENT for the group at 0-based `place`, the index held to 0..9.
    static int ExplosiveCountCoefficient(int place);
    /// The bounce divisor for a gap of `gap` world units between chain parts whose marble
    /// spacing is `spacing`: the first threshold t of MARBLES_CONNECT_BOUNCING with
    /// gap ≥ t × spacing picks its divisor; a smaller (or not-a-number) gap gets the last one.
    static int BouncingDivisor(float gap, float spacing);
  };

  /// Names of the downloadable content files, in the order the update flow checks them.
  class FILE_NAME_UP final {
   public:
    FILE_NAME_UP() = delete;

    /// The eight asset bundles: "resourcescene" .. "resourcemap".
    static const std::vector<std::string> ALLFILEUP;
    /// The background files "0" .. "4".
    static const std::vector<std::string> ALLFILEBGUP;
    /// The map-kind files "1" .. "57".
    static const std::vector<std::string> ALLFILEMKUP;
  };

  /// Texts of the reminder notification, one picked at random.
  class NOTIFY final {
   public:
    NOTIFY() = delete;

    static const std::vector<std::string> NOTIFY_TXT;
  };
};

}  // namespace ZOLT::MARBLE
