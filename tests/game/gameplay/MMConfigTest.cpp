/*
 * Pins the constants and small lookup functions of MMConfig to values written out by hand: law
 * numbers and their groups, score coefficients, the bounce divisor, and the file name and
 * notification lists. The tests only read static members and share no state, so their order does
 * not matter. Expected values are mostly literals, so changing a table means changing the matching
 * test on purpose.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "game/gameplay/MMConfig.h"

namespace ZOLT::MARBLE {
namespace {

using GAMELAW = MMConfig::GAMELAW;
using GAMEPLAY = MMConfig::GAMEPLAY;
using Groups = MMConfig::DICTIONARY_GAME_LAW;

// Level data stores the law as its number, and the colour order of the numbering is irregular
// (Blue before Green before Yellow, Orange after Indigo), so every value is pinned here.
TEST(GameLawTest, NumbersMatchTheStoredLevelData) {
  // The position in this array is the expected number: RED_BLUE_LAW stands at index 10, so it must
  // equal 10. An entry put in the middle shifts all those after it.
  const GAMELAW inOrder[] = {
      GAMELAW::DEFAUL_LAW,        GAMELAW::RED_LAW,           GAMELAW::BLUE_LAW,
      GAMELAW::GREEN_LAW,         GAMELAW::YELLOW_LAW,        GAMELAW::INDIGO_LAW,
      GAMELAW::ORANGE_LAW,        GAMELAW::VIOLET_LAW,        GAMELAW::TIME_LAW,
      GAMELAW::SCORE_LAW,         GAMELAW::RED_BLUE_LAW,      GAMELAW::RED_GREEN_LAW,
      GAMELAW::RED_YELLOW_LAW,    GAMELAW::RED_ORANGE_LAW,    GAMELAW::RED_INDIGO_LAW,
      GAMELAW::RED_VIOLET_LAW,    GAMELAW::BLUE_GREEN_LAW,    GAMELAW::BLUE_YELLOW_LAW,
      GAMELAW::BLUE_ORANGE_LAW,   GAMELAW::BLUE_INDIGO_LAW,   GAMELAW::BLUE_VIOLET_LAW,
      GAMELAW::GREEN_YELLOW_LAW,  GAMELAW::GREEN_ORANGE_LAW,  GAMELAW::GREEN_INDIGO_LAW,
      GAMELAW::GREEN_VIOLET_LAW,  GAMELAW::YELLOW_ORANGE_LAW, GAMELAW::YELLOW_INDIGO_LAW,
      GAMELAW::YELLOW_VIOLET_LAW, GAMELAW::ORANGE_INDIGO_LAW, GAMELAW::ORANGE_VIOLET_LAW,
      GAMELAW::INDIGO_VIOLET_LAW, GAMELAW::SCORE_BOSS_LAW,
  };
  // The bound is a literal, so a law appended to the array is not checked until 32 is raised too.
  for (std::int32_t i = 0; i < 32; ++i) EXPECT_EQ(static_cast<std::int32_t>(inOrder[i]), i);
}

TEST(GameLawTest, GroupsHoldExactlyTheirLaws) {
  // A map iterates in key order, so the numbers come out ascending and can be compared with a
  // plain sorted list. A law stored with a false flag fails as well.
  auto members = [](const std::map<GAMELAW, bool>& group) {
    std::vector<std::int32_t> laws;
    for (const auto& [law, flag] : group) {
      EXPECT_TRUE(flag);
      laws.push_back(static_cast<std::int32_t>(law));
    }
    return laws;
  };
  std::vector<std::int32_t> two;
  // Both ends count: 10 to 30 gives 21 laws, one for each pair out of seven colours.
  for (std::int32_t v = 10; v <= 30; ++v) two.push_back(v);
  EXPECT_EQ(members(Groups::DicTempOneMarble), (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(members(Groups::DicTempTwoMarble), two);
  // Law 31 belongs to both the special and the boss group, while law 0 is in none of the four.
  EXPECT_EQ(members(Groups::DicTempSpecialMarble), (std::vector<std::int32_t>{8, 9, 31}));
  EXPECT_EQ(members(Groups::DicTempBoss), (std::vector<std::int32_t>{31}));
}

TEST(MMConfigTest, CoefficientIndexesAreCapped) {
  struct Case {
    int index, countTerm, combo;
  };
  // A pair scores 1 and a group of three 3 (the table has no 2); eleven or more marbles, and the
  // eleventh or later group of a shot, stay at 10; a nonsense negative index reads entry 0.
  const Case cases[] = {{-1, 0, 1}, {0, 0, 1},    {2, 1, 3},    {3, 3, 4},
                        {9, 9, 10}, {10, 10, 10}, {11, 10, 10}, {1000, 10, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    // One index feeds both lookups, but they are offset: index 3 gives 3 for the marble count and
    // 4 for the group, because groups are counted from 0. The group value therefore reaches 10 at
    // index 9, the marble value at index 10.
    EXPECT_EQ(GAMEPLAY::MarblesCountCoefficient(c.index), c.countTerm);
    EXPECT_EQ(GAMEPLAY::ExplosiveCountCoefficient(c.index), c.combo);
  }
}

TEST(MMConfigTest, BouncingDivisorFollowsTheGapThresholds) {
  const float spacing = 0.55f * GAMEPLAY::SCALE_MARBLE;
  struct Case {
    float gapInSpacings;
    int divisor;
  };
  // The limits 8, 6 and 4 belong to the wider gap: 8.0 spacings give 1, 7.99 already gives 2.
  // Negative gaps fall in with the smallest.
  const Case cases[] = {{20.0f, 1}, {8.0f, 1},  {7.99f, 2}, {6.0f, 2}, {5.99f, 3},
                        {4.0f, 3},  {3.99f, 4}, {0.0f, 4},  {-1.0f, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gapInSpacings);
    const float threshold = c.gapInSpacings * spacing;  // the caller's own product
    EXPECT_EQ(GAMEPLAY::BouncingDivisor(threshold, spacing), c.divisor);
  }
  // NaN compares false with every number, so it has to end at the same divisor as a gap below all
  // limits.
  EXPECT_EQ(GAMEPLAY::BouncingDivisor(std::nanf(""), spacing), 4);
}

TEST(MMConfigTest, FileNameAndNotifyTables) {
  using Files = MMConfig::FILE_NAME_UP;
  EXPECT_EQ(Files::ALLFILEUP, (std::vector<std::string>{"resourcescene", "menuscene", "loadscene",
                                                        "tutorialscene", "gamesceneadventure",
                                                        "gamescene", "duplicate", "resourcemap"}));
  EXPECT_EQ(Files::ALLFILEBGUP, (std::vector<std::string>{"0", "1", "2", "3", "4"}));
  // A fatal check, since the loop takes its bound from the list and would pass on an empty one.
  // Entries run from "1" to "57".
  ASSERT_EQ(Files::ALLFILEMKUP.size(), 57u);
  for (std::size_t i = 0; i < Files::ALLFILEMKUP.size(); ++i) {
    EXPECT_EQ(Files::ALLFILEMKUP[i], std::to_string(i + 1));
  }
  // Calling front() or back() on an empty vector is undefined, so the size check must stop the
  // test.
  ASSERT_EQ(MMConfig::NOTIFY::NOTIFY_TXT.size(), 5u);
  EXPECT_EQ(MMConfig::NOTIFY::NOTIFY_TXT.front(), "Play Rolla Marble 2 so fun!");
  EXPECT_EQ(MMConfig::NOTIFY::NOTIFY_TXT.back(), "More and more levels, let's try!");
}

}  // namespace
}  // namespace ZOLT::MARBLE
