/*
 * Checks what makes a marble unique and when two marbles count as one colour. A marble gets a
 * running number when it is built from a colour; equality looks at the number as well, while
 * IsSameColor ignores it.
 */
#include <gtest/gtest.h>

#include <set>

#include "game/data/MARMarble.h"

namespace ZOLT::MARBLE {
namespace {

using C = MARMarbleColor;

// Only differences between numbers are compared, because the first number depends on how many
// marbles the process has made before.
TEST(MARMarble, EachNewRecordTakesTheNextNumber) {
  const MARMarble first(C::Red);
  const MARMarble placeholder;  // takes no number
  const MARMarble second(C::Red);
  const MARMarble third(C::Blue);
  EXPECT_GE(first.Index(), 0);
  EXPECT_EQ(second.Index(), first.Index() + 1);
  EXPECT_EQ(third.Index(), first.Index() + 2);
  EXPECT_EQ(placeholder.Index(), MARMarble::InvalidIndex);
  EXPECT_EQ(placeholder.ColorIndex(), C::Unknown);
  EXPECT_EQ(third.ColorIndex(), C::Blue);

  std::set<int> numbers;
  // These marbles die at once, so the count also shows that a freed number is not handed out
  // again.
  for (int k = 0; k < 1000; ++k) numbers.insert(MARMarble(C::Green).Index());
  EXPECT_EQ(numbers.size(), 1000u);
}

TEST(MARMarble, SameMarbleNeedsNumberAndColour) {
  const MARMarble red(C::Red);
  const MARMarble copy = red;
  const MARMarble otherRed(C::Red);
  EXPECT_EQ(red, copy);
  EXPECT_NE(red, otherRed);
}

// Mixed pairs with UniColor appear in both orders, since the answer must not depend on which
// marble is asked.
TEST(MARMarble, IsSameColorTreatsUniColorAsWildAndUnknownAsNothing) {
  struct Case {
    C self, other;
    bool expected;
  };
  const Case cases[] = {
      {C::Red, C::Red, true},           {C::Red, C::Blue, false},
      {C::UniColor, C::Blue, true},     {C::Blue, C::UniColor, true},
      {C::UniColor, C::UniColor, true}, {C::Unknown, C::Unknown, false},
      {C::Unknown, C::UniColor, false}, {C::UniColor, C::Unknown, false},
      {C::Red, C::Unknown, false},      {C::Boom, C::Boom, true},
      {C::Destroy, C::Red, false},      {C::Boom, C::UniColor, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MARMarble(c.self).IsSameColor(MARMarble(c.other)), c.expected)
        << static_cast<int>(c.self) << " vs " << static_cast<int>(c.other);
  }
}

}  // namespace
}  // namespace ZOLT::MARBLE
