#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "tests/engine/EngineTestUtil.h"

namespace engine {
namespace {

// Set when destroyed: a sequence holding one shows whether its frame was freed.
struct FreedFlag {
  bool* freed;
  ~FreedFlag() { *freed = true; }
};

// A component whose sequences note the frame on which each step ran.
class Stepper final : public Component {
 public:
  std::vector<std::string> log;

  Sequence WaitThenMark(double seconds, std::string mark) {
    co_await Wait(seconds);
    log.push_back(mark + "@" + std::to_string(engine().clock().frameCount()));
  }
  Sequence RealtimeThenMark(double seconds) {
    co_await WaitRealtime(seconds);
    log.push_back("real@" + std::to_string(engine().clock().frameCount()));
  }
  Sequence Frames() {
    log.push_back("f0@" + std::to_string(engine().clock().frameCount()));
    co_await NextFrame();
    log.push_back("f1@" + std::to_string(engine().clock().frameCount()));
    co_await EndOfFrame();
    log.push_back("eof@" + std::to_string(engine().clock().frameCount()));
    co_await NextFixedStep();
    log.push_back("fixed@" + std::to_string(engine().clock().frameCount()));
  }
  Sequence Outer() {
    log.push_back("outer-begin");
    co_await Inner();
    log.push_back("outer-end@" + std::to_string(engine().clock().frameCount()));
  }
  Sequence Inner() {
    co_await Wait(0.1);
    log.push_back("inner@" + std::to_string(engine().clock().frameCount()));
  }
  Sequence Until(bool& flag) {
    co_await WaitUntil([&flag] { return flag; });
    log.push_back("until@" + std::to_string(engine().clock().frameCount()));
  }
  Sequence Throws() {
    co_await NextFrame();
    throw std::runtime_error("boom");
  }
  Sequence HoldsFlag(bool& freed) {
    const FreedFlag flag{&freed};
    co_await Wait(60.0);
  }
  Sequence StartsHolder(bool& freed) {
    StartSequence(HoldsFlag(freed), "holder");
    co_await Wait(60.0);
  }
  Sequence DeactivatesItself() {
    log.push_back("before");
    gameObject().SetActive(false);
    co_await NextFrame();
    log.push_back("after");  // must never run
  }
};

class SequenceTest : public ::testing::Test {
 protected:
  Engine engine_;
  test::FrameDriver frames_{engine_};
  Stepper& stepper_ = engine_.CreateObject("s").AddComponent<Stepper>();
  using Log = std::vector<std::string>;
};

TEST_F(SequenceTest, TimedWaitEndsOnTheExactFrameAndTimeScaleZeroHoldsIt) {
  frames_.Step();  // frame 1, t = 0 (the first frame has no delta)
  stepper_.StartSequence(stepper_.WaitThenMark(1.0, "a"), "a");
  stepper_.StartSequence(stepper_.WaitThenMark(0.5, "half"), "half");
  frames_.Step(10);
  engine_.clock().SetTimeScale(0.0f);
  frames_.Step(120);  // two seconds of real time, none of game time
  EXPECT_TRUE(stepper_.log.empty());
  engine_.clock().SetTimeScale(1.0f);
  frames_.Step(49);
  // 0.5 s = 30 frames of play: 10 before the freeze, 20 after it, ending on frame 1+10+120+20.
  EXPECT_EQ(stepper_.log, (Log{"half@151"}));
  frames_.Step(30);
  EXPECT_EQ(stepper_.log, (Log{"half@151", "a@181"}));
}

TEST_F(SequenceTest, RealtimeWaitIgnoresTimeScale) {
  frames_.Step();
  engine_.clock().SetTimeScale(0.0f);
  stepper_.StartSequence(stepper_.RealtimeThenMark(0.25), "real");
  frames_.Step(20);
  EXPECT_EQ(stepper_.log, (Log{"real@16"}));
}

TEST_F(SequenceTest, FrameEndOfFrameAndFixedStepWaits) {
  frames_.Step();
  stepper_.StartSequence(stepper_.Frames(), "frames");
  EXPECT_EQ(stepper_.log, (Log{"f0@1"}));  // runs at once up to the first wait
  frames_.Step();
  EXPECT_EQ(stepper_.log, (Log{"f0@1", "f1@2", "eof@2"}));
  frames_.Step();  // 2/60 s of time: the first fixed step of 0.02 s falls in this frame
  EXPECT_EQ(stepper_.log.back(), "fixed@3");
}

TEST_F(SequenceTest, NestedSequenceRunsToItsEndFirst) {
  frames_.Step();
  stepper_.StartSequence(stepper_.Outer(), "outer");
  frames_.Step(6);  // 0.1 s
  EXPECT_EQ(stepper_.log, (Log{"outer-begin", "inner@7", "outer-end@7"}));
}

TEST_F(SequenceTest, WaitUntilChecksOncePerFrame) {
  bool flag = false;
  frames_.Step();
  stepper_.StartSequence(stepper_.Until(flag), "until");
  frames_.Step(3);
  flag = true;
  frames_.Step();
  EXPECT_EQ(stepper_.log, (Log{"until@5"}));
  bool already = true;
  stepper_.StartSequence(stepper_.Until(already), "until-now");
  EXPECT_EQ(stepper_.log.back(), "until@5");  // a condition that holds goes on at once
}

TEST_F(SequenceTest, StopDeactivateAndDestroyEndSequences) {
  frames_.Step();
  const SequenceId id = stepper_.StartSequence(stepper_.WaitThenMark(0.1, "stopped"), "x");
  stepper_.StopSequence(id);
  stepper_.StartSequence(stepper_.WaitThenMark(0.1, "deactivated"), "y");
  stepper_.gameObject().SetActive(false);
  stepper_.gameObject().SetActive(true);
  frames_.Step(20);
  EXPECT_TRUE(stepper_.log.empty());
  EXPECT_EQ(engine_.sequences().count(), 0u);

  // A sequence that switches its own object off ends there.
  stepper_.StartSequence(stepper_.DeactivatesItself(), "self");
  frames_.Step(3);
  EXPECT_EQ(stepper_.log, (Log{"before"}));

  // An inactive object starts nothing.
  EXPECT_EQ(stepper_.StartSequence(stepper_.WaitThenMark(0.0, "z")), 0u);
  stepper_.gameObject().SetActive(true);
  stepper_.StartSequence(stepper_.WaitThenMark(5.0, "destroyed"), "d");
  engine_.Destroy(stepper_.gameObject());
  frames_.Step(400);
  EXPECT_EQ(engine_.sequences().count(), 0u);
}

TEST_F(SequenceTest, ExceptionEndsOnlyThatSequence) {
  frames_.Step();
  stepper_.StartSequence(stepper_.Throws(), "throws");
  stepper_.StartSequence(stepper_.WaitThenMark(0.05, "ok"), "ok");
  frames_.Step(3);
  EXPECT_EQ(stepper_.log, (Log{"ok@4"}));
  EXPECT_EQ(engine_.sequences().count(), 0u);
}

TEST(SequenceLifetimeTest, ASequenceStartedInAnothersFirstStepsEndsWithTheEngine) {
  // As when a scene is loaded and dropped without a single frame (the content check).
  bool freed = false;
  {
    Engine engine;
    Stepper& stepper = engine.CreateObject("s").AddComponent<Stepper>();
    stepper.StartSequence(stepper.StartsHolder(freed), "starter");
    EXPECT_FALSE(freed);
  }
  EXPECT_TRUE(freed);
}

TEST(GameClockTest, FixedStepsFollowScaledTime) {
  GameClock clock;
  int steps = 0;
  clock.BeginFrame(0);
  for (int f = 1; f <= 60; ++f) {
    clock.BeginFrame(f * GameClock::kSecond / 60);
    clock.RunFixedSteps([&] { ++steps; });
  }
  EXPECT_EQ(steps, 50);  // one second of 0.02 s steps
  clock.SetTimeScale(0.0f);
  clock.BeginFrame(2 * GameClock::kSecond);
  clock.RunFixedSteps([&] { ++steps; });
  EXPECT_EQ(steps, 50);
  EXPECT_EQ(clock.deltaTime(), 0.0);
}

TEST(RandomTest, SeededRangesRepeatAndStayInBounds) {
  Random a(42), b(42);
  bool sawMin = false, sawMaxMinusOne = false;
  for (int i = 0; i < 2000; ++i) {
    const int x = a.Range(3, 7);
    EXPECT_EQ(x, b.Range(3, 7));
    ASSERT_GE(x, 3);
    ASSERT_LT(x, 7);
    sawMin |= x == 3;
    sawMaxMinusOne |= x == 6;
    const float f = a.Range(0.5f, 1.5f);
    EXPECT_EQ(f, b.Range(0.5f, 1.5f));
    ASSERT_GE(f, 0.5f);
    ASSERT_LE(f, 1.5f);
  }
  EXPECT_TRUE(sawMin && sawMaxMinusOne);
  EXPECT_EQ(a.Range(5, 5), 5);  // an empty range gives its lower end
}

TEST(LocalClockTest, TicksMatchTheCalendar) {
  // 2026-12-23 was a Wednesday; tick values are days since 0001-01-01 times 864e9.
  const auto t = TicksFromDate(2026, 12, 23, 9, 30, 15);
  const CivilTime c = DateFromTicks(t);
  EXPECT_EQ(c.year, 2026);
  EXPECT_EQ(c.month, 12);
  EXPECT_EQ(c.day, 23);
  EXPECT_EQ(c.hour, 9);
  EXPECT_EQ(c.minute, 30);
  EXPECT_EQ(c.second, 15);
  EXPECT_EQ(c.dayOfWeek, 3);
  EXPECT_EQ(TicksFromDate(1, 1, 1), 0);
  EXPECT_EQ(TicksFromDate(1970, 1, 1), 621355968000000000LL);
}

}  // namespace
}  // namespace engine
