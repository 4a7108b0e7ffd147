#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/LocalClock.h"
#include "game/data/Utils.h"

namespace ZOLT::CORE {
namespace {

constexpr std::int64_t kSecond = engine::LocalClock::kTicksPerSecond;

class TagForTimeTest : public ::testing::Test {
 protected:
  TagForTimeTest() {
    engine_.SetLocalClock(clock_);
    Utils::ResetInstanceForTests();
  }
  ~TagForTimeTest() override { Utils::ResetInstanceForTests(); }

  void At(std::int64_t ticksAfterStart) { clock_->Set(kStart + ticksAfterStart); }

  const std::int64_t kStart = engine::TicksFromDate(2024, 5, 1, 12, 0, 0);
  engine::Engine engine_{engine::Engine::Options{1, TEST_CONTENT_DIR, ""}};
  std::shared_ptr<engine::FakeLocalClock> clock_ = std::make_shared<engine::FakeLocalClock>(kStart);
};

TEST_F(TagForTimeTest, FirstAskIsReadyAndRecordsTheTime) {
  EXPECT_TRUE(Utils::ReadyTagForTime("DownLoadADS", 60));
  // The first ask stamped now, so the same tag waits its full spacing from here.
  At(59 * kSecond);
  EXPECT_FALSE(Utils::ReadyTagForTime("DownLoadADS", 60));
  At(60 * kSecond);
  EXPECT_TRUE(Utils::ReadyTagForTime("DownLoadADS", 60));
  // Tags are independent.
  EXPECT_TRUE(Utils::ReadyTagForTime("Other", 60));
}

TEST_F(TagForTimeTest, ReadyAtTheSpacingAfterResetAndAskingLeavesTheTime) {
  Utils::ResetTagForTime("DownLoadADS");
  struct Case {
    std::int64_t after;
    bool ready;
  };
  const Case cases[] = {
      {0, false},           {59 * kSecond, false}, {60 * kSecond - 1, false}, {60 * kSecond, true},
      {61 * kSecond, true}, {30 * kSecond, false}};  // asking at 60 s and 61 s did not restamp
  for (const Case& c : cases) {
    SCOPED_TRACE(c.after);
    At(c.after);
    EXPECT_EQ(Utils::ReadyTagForTime("DownLoadADS", 60), c.ready);
  }
  // Resetting restamps: 60 s from the reset at 30 s.
  Utils::ResetTagForTime("DownLoadADS");
  At(89 * kSecond);
  EXPECT_FALSE(Utils::ReadyTagForTime("DownLoadADS", 60));
  At(90 * kSecond);
  EXPECT_TRUE(Utils::ReadyTagForTime("DownLoadADS", 60));
}

TEST_F(TagForTimeTest, ClockSetBackWaitsUntilItPassesTheRecordedTimePlusSpacing) {
  Utils::ResetTagForTime("DownLoadADS");
  At(-3600 * kSecond);
  EXPECT_FALSE(Utils::ReadyTagForTime("DownLoadADS", 60));
  At(0);
  EXPECT_FALSE(Utils::ReadyTagForTime("DownLoadADS", 60));
  At(60 * kSecond);
  EXPECT_TRUE(Utils::ReadyTagForTime("DownLoadADS", 60));
}

TEST_F(TagForTimeTest, OddSpacingsAndClockValuesAreSafe) {
  Utils::ResetTagForTime("tag");
  // Fractions go through single precision: 0.5 s is exactly 5,000,000 ticks.
  At(kSecond / 2 - 1);
  EXPECT_FALSE(Utils::ReadyTagForTime("tag", 0.5f));
  At(kSecond / 2);
  EXPECT_TRUE(Utils::ReadyTagForTime("tag", 0.5f));
  // No spacing, a negative one and not-a-number are ready at once.
  At(0);
  EXPECT_TRUE(Utils::ReadyTagForTime("tag", 0.0f));
  EXPECT_TRUE(Utils::ReadyTagForTime("tag", -5.0f));
  EXPECT_TRUE(Utils::ReadyTagForTime("tag", std::nanf("")));
  // A spacing beyond the tick range is never reached, even at the end of time.
  clock_->Set(std::numeric_limits<std::int64_t>::max());
  EXPECT_FALSE(Utils::ReadyTagForTime("tag", 1e30f));
  EXPECT_FALSE(Utils::ReadyTagForTime("tag", std::numeric_limits<float>::infinity()));
  // A tag stamped at the end of the range does not overflow when asked.
  Utils::ResetTagForTime("late");
  EXPECT_FALSE(Utils::ReadyTagForTime("late", 60));
}

}  // namespace
}  // namespace ZOLT::CORE
