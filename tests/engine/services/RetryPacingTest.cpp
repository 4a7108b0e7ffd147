/*
 * Checks how long RetryPacing waits after a number of failed tries, and when trying stops.
 */
#include <gtest/gtest.h>

#include "engine/services/RetryPacing.h"

namespace engine {
namespace {

TEST(RetryPacingTest, WaitsDoubleUpToTheCapAndTriesStopAtTheLimit) {
  const RetryPacing pacing;
  const struct {
    int failed;
    double delay;
  } cases[] = {{1, 1.0}, {2, 2.0}, {3, 4.0}, {6, 32.0}, {7, 60.0}, {40, 60.0}};
  // The wait after six failures is 32; a seventh would double it to 64 but is capped at 60.
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(pacing.DelayAfter(c.failed), c.delay) << c.failed;

  EXPECT_TRUE(pacing.MayTryAgain(4));
  EXPECT_FALSE(pacing.MayTryAgain(5));
  const RetryPacing once{1, 0.5, 2.0};
  EXPECT_FALSE(once.MayTryAgain(1));
  EXPECT_DOUBLE_EQ(once.DelayAfter(9), 2.0);
}

}  // namespace
}  // namespace engine
