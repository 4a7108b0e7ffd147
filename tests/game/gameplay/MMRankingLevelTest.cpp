#include <gtest/gtest.h>

#include "game/gameplay/MMRankingLevel.h"

namespace ZOLT::MARBLE {
namespace {

TEST(MMRankingLevelTest, StarsFromComboShotsAndHowFarThePushersGot) {
  struct Case {
    int combo;
    float percent;
    int stars;
  };
  const Case cases[] = {
      {3, 50.0f, 3}, {3, 50.01f, 2}, {7, 10.0f, 3},  {2, 10.0f, 2},  {2, 90.0f, 2},
      {1, 50.0f, 2}, {0, 0.0f, 2},   {1, 50.01f, 1}, {0, 100.0f, 1},
  };
  for (const Case& c : cases) {
    MMRankingLevel r;
    r.ComboExplosive(c.combo);
    r.PercentPath(c.percent);
    EXPECT_EQ(r.GetStar(), c.stars) << "combo " << c.combo << ", path " << c.percent << "%";
  }
  // A fresh record: no combos and the path at 100 % until a win sets it.
  EXPECT_EQ(MMRankingLevel().GetStar(), 1);
}

}  // namespace
}  // namespace ZOLT::MARBLE
