/*
 * Runs coroutine sequences on a component, one driven frame at a time, and checks on which exact
 * frame each wait ends, what ends a sequence early and what its handle does afterwards. Stepper's
 * sequences append marks with the frame number to its log, and the tests compare these with frames
 * counted by hand at 1/60 s each. The first frame has no length, so timed tests step once before
 * they start anything. The tests at the end cover names in log lines, the clock's fixed steps,
 * seeded random ranges and calendar ticks.
 */
#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include <memory>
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
  // Points at a bool owned by the test, because this struct dies together with the coroutine frame
  // that holds it.
  bool* freed;
  ~FreedFlag() { *freed = true; }
};

// A component whose sequences note the frame on which each step ran.
class Stepper final : public Component {
 public:
  std::vector<std::string> log;

  // mark is taken by value so that it lives in the coroutine frame; a reference to the caller's
  // temporary would dangle once the wait suspends.
  Sequence WaitThenMark(double seconds, std::string mark) {
    co_await Wait(seconds);
    log.push_back(mark + "@" + std::to_string(engine().clock().frameCount()));
  }
  Sequence RealtimeThenMark(double seconds) {
    co_await WaitRealtime(seconds);
    log.push_back("real@" + std::to_string(engine().clock().frameCount()));
  }
  // Passes through three kinds of wait in a row. The end of a frame comes after the point where
  // NextFrame resumes, so f1 and eof carry the same number, while the last mark waits for a frame
  // that contains a fixed step.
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
  // flag is held by reference so that the test can change it during the wait; the caller's bool
  // must outlive the sequence.
  Sequence Until(bool& flag) {
    co_await WaitUntil([&flag] { return flag; });
    log.push_back("until@" + std::to_string(engine().clock().frameCount()));
  }
  Sequence Throws() {
    // Waits a frame first, so the exception comes out while a frame is being run and not inside
    // StartSequence.
    co_await NextFrame();
    throw std::runtime_error("boom");
  }
  Sequence HoldsFlag(bool& freed) {
    const FreedFlag flag{&freed};
    // Far longer than the tests run, so the flag gets set only if the suspended frame is destroyed
    // early.
    co_await Wait(60.0);
  }
  Sequence StartsHolder(bool& freed) {
    // This runs before the first wait, so the inner sequence is started while the outer one is
    // still being started itself.
    StartSequence(HoldsFlag(freed), "holder");
    co_await Wait(60.0);
  }
  Sequence DeactivatesItself() {
    log.push_back("before");
    // The body keeps running after this call until the next co_await, and there the sequence ends.
    gameObject().SetActive(false);
    co_await NextFrame();
    log.push_back("after");  // must never run
  }
};

// Has no end of its own, and counts once at the start, before any frame is stepped. It uses no
// component, so tests can still create one after the Stepper is gone.
Sequence EveryFrame(int& frames) {
  for (;;) {
    ++frames;
    co_await NextFrame();
  }
}

class SequenceTest : public ::testing::Test {
 protected:
  Engine engine_;
  test::FrameDriver frames_{engine_};
  // The engine owns the component, so this reference dangles once a test has destroyed the object
  // and stepped a frame.
  Stepper& stepper_ = engine_.CreateObject("s").AddComponent<Stepper>();
  using Log = std::vector<std::string>;
};

TEST_F(SequenceTest, TimedWaitEndsOnTheExactFrameAndTimeScaleZeroHoldsIt) {
  frames_.Step();  // frame 1, t = 0 (the first frame has no delta)
  stepper_.StartSequence(stepper_.WaitThenMark(1.0, "a"));
  stepper_.StartSequence(stepper_.WaitThenMark(0.5, "half"));
  frames_.Step(10);
  engine_.clock().SetTimeScale(0.0f);
  frames_.Step(120);  // two seconds of real time, none of game time
  EXPECT_TRUE(stepper_.log.empty());
  engine_.clock().SetTimeScale(1.0f);
  // Reaches frame 180, one short of the frame on which the one-second wait ends, so a mark that
  // came a frame early would show.
  frames_.Step(49);
  // 0.5 s = 30 frames of play: 10 before the freeze, 20 after it, ending on frame 1+10+120+20.
  EXPECT_EQ(stepper_.log, (Log{"half@151"}));
  frames_.Step(30);
  // 1.0 s is 60 frames of play: 10 before the freeze and 50 after it, so the mark falls on frame
  // 1+10+120+50 = 181.
  EXPECT_EQ(stepper_.log, (Log{"half@151", "a@181"}));
}

TEST_F(SequenceTest, RealtimeWaitIgnoresTimeScale) {
  frames_.Step();
  engine_.clock().SetTimeScale(0.0f);
  stepper_.StartSequence(stepper_.RealtimeThenMark(0.25));
  frames_.Step(20);
  // 0.25 s of real time is 15 frames, counted from frame 1.
  EXPECT_EQ(stepper_.log, (Log{"real@16"}));
}

TEST_F(SequenceTest, FrameEndOfFrameAndFixedStepWaits) {
  frames_.Step();
  stepper_.StartSequence(stepper_.Frames());
  EXPECT_EQ(stepper_.log, (Log{"f0@1"}));  // runs at once up to the first wait
  frames_.Step();
  EXPECT_EQ(stepper_.log, (Log{"f0@1", "f1@2", "eof@2"}));
  frames_.Step();  // 2/60 s of time: the first fixed step of 0.02 s falls in this frame
  EXPECT_EQ(stepper_.log.back(), "fixed@3");
}

TEST_F(SequenceTest, NestedSequenceRunsToItsEndFirst) {
  frames_.Step();
  stepper_.StartSequence(stepper_.Outer());
  frames_.Step(6);  // 0.1 s
  // Six frames after frame 1 is frame 7. The outer sequence goes on in the same frame in which the
  // inner one ends.
  EXPECT_EQ(stepper_.log, (Log{"outer-begin", "inner@7", "outer-end@7"}));
}

TEST_F(SequenceTest, WaitUntilChecksOncePerFrame) {
  bool flag = false;
  frames_.Step();
  stepper_.StartSequence(stepper_.Until(flag));
  // Frames 2 to 4 find the flag false, so the mark can come on frame 5 at the earliest.
  frames_.Step(3);
  flag = true;  // NOLINT(clang-analyzer-deadcode.DeadStores): the sequence reads it
  frames_.Step();
  EXPECT_EQ(stepper_.log, (Log{"until@5"}));
  bool already = true;
  stepper_.StartSequence(stepper_.Until(already));
  EXPECT_EQ(stepper_.log.back(), "until@5");  // a condition that holds goes on at once
}

TEST_F(SequenceTest, StopDeactivateAndDestroyEndSequences) {
  frames_.Step();
  SequenceHandle stopped = stepper_.StartSequence(stepper_.WaitThenMark(0.1, "stopped"));
  stopped.Stop();
  stepper_.StartSequence(stepper_.WaitThenMark(0.1, "deactivated"));
  stepper_.gameObject().SetActive(false);
  // Switching the object back on does not revive the sequence. The 20 frames below are well past
  // its 6-frame wait.
  stepper_.gameObject().SetActive(true);
  frames_.Step(20);
  EXPECT_TRUE(stepper_.log.empty());
  EXPECT_EQ(engine_.sequences().count(), 0u);

  // A sequence that switches its own object off ends there.
  stepper_.StartSequence(stepper_.DeactivatesItself());
  frames_.Step(3);
  EXPECT_EQ(stepper_.log, (Log{"before"}));

  // An inactive object starts nothing.
  EXPECT_FALSE(stepper_.StartSequence(stepper_.WaitThenMark(0.0, "z")).running());
  // The object is still off from DeactivatesItself, and the next sequence would not start without
  // this.
  stepper_.gameObject().SetActive(true);
  stepper_.StartSequence(stepper_.WaitThenMark(5.0, "destroyed"));
  engine_.Destroy(stepper_.gameObject());
  // 400 frames outlast the 300 of the 5 s wait. The component is freed along the way, so from here
  // on the engine's count is read and the log is not.
  frames_.Step(400);
  EXPECT_EQ(engine_.sequences().count(), 0u);
}

TEST_F(SequenceTest, ExceptionEndsOnlyThatSequence) {
  frames_.Step();
  stepper_.StartSequence(stepper_.Throws());
  stepper_.StartSequence(stepper_.WaitThenMark(0.05, "ok"));
  frames_.Step(3);
  // The throw comes in frame 2; the other sequence still finishes its three frames of 0.05 s on
  // frame 4.
  EXPECT_EQ(stepper_.log, (Log{"ok@4"}));
  EXPECT_EQ(engine_.sequences().count(), 0u);
}

TEST_F(SequenceTest, HandleStopsRestartsAndSeesTheEnd) {
  frames_.Step();
  SequenceHandle handle = stepper_.StartSequence(stepper_.WaitThenMark(0.1, "first"));
  EXPECT_TRUE(handle.running());
  handle.Restart(stepper_.WaitThenMark(0.2, "second"));  // "first" must never mark
  // Now at frame 7, where "first" would have marked. "second" started on frame 1 and needs 12
  // frames, hence frame 13 below.
  frames_.Step(6);
  EXPECT_TRUE(stepper_.log.empty());
  EXPECT_TRUE(handle.running());
  frames_.Step(6);
  EXPECT_EQ(stepper_.log, (Log{"second@13"}));
  EXPECT_FALSE(handle.running());  // ended on its own

  // Stopping an ended sequence, or restarting one, touches nothing else.
  SequenceHandle other = stepper_.StartSequence(stepper_.WaitThenMark(0.1, "other"));
  handle.Stop();
  // An ended handle can still start a new sequence. This one is stopped before a frame passes, so
  // "third" is missing from the final log.
  handle.Restart(stepper_.WaitThenMark(0.1, "third"));
  handle.Stop();
  EXPECT_FALSE(handle.running());
  // A moved-from handle is idle; a dropped one leaves its sequence running.
  SequenceHandle moved = std::move(other);
  EXPECT_FALSE(other.running());  // NOLINT(bugprone-use-after-move): that is the point
  EXPECT_TRUE(moved.running());
  { SequenceHandle dropped = stepper_.StartSequence(stepper_.WaitThenMark(0.1, "dropped")); }
  // "other" and "dropped" both started on frame 13, and 0.1 s is six frames, so both mark on frame
  // 19.
  frames_.Step(6);
  EXPECT_EQ(stepper_.log, (Log{"second@13", "other@19", "dropped@19"}));
  EXPECT_EQ(engine_.sequences().count(), 0u);
}

TEST_F(SequenceTest, HandleOutlivingItsComponentOrEngineDoesNothing) {
  int frames = 0;
  frames_.Step();
  // Bound while inactive: nothing runs, yet it restarts once the object is back.
  stepper_.gameObject().SetActive(false);
  SequenceHandle handle = stepper_.StartSequence(EveryFrame(frames));
  EXPECT_FALSE(handle.running());
  EXPECT_EQ(frames, 0);
  stepper_.gameObject().SetActive(true);
  handle.Restart(EveryFrame(frames));
  EXPECT_TRUE(handle.running());

  engine_.Destroy(stepper_.gameObject());
  frames_.Step(2);  // the component's memory is gone by now
  const int framesAtDestroy = frames;
  EXPECT_FALSE(handle.running());
  handle.Stop();
  // A started sequence runs at once up to its first wait, so even a brief start here would raise
  // the count checked below.
  handle.Restart(EveryFrame(frames));
  frames_.Step(2);
  EXPECT_FALSE(handle.running());
  EXPECT_EQ(frames, framesAtDestroy);
  EXPECT_EQ(engine_.sequences().count(), 0u);
}

TEST(SequenceHandleTest, OutlivingTheEngineAndItsSchedulerIsSafe) {
  int frames = 0;
  SequenceHandle survivor;
  {
    Engine engine;
    test::FrameDriver driver{engine};
    driver.Step();
    survivor = engine.CreateObject("o").AddComponent<Stepper>().StartSequence(EveryFrame(frames));
    EXPECT_TRUE(survivor.running());
  }
  EXPECT_FALSE(survivor.running());
  survivor.Stop();
  survivor.Restart(EveryFrame(frames));
  EXPECT_FALSE(survivor.running());
  // The single count comes from StartSequence itself; no frame was stepped after it, and the late
  // Restart must add nothing.
  EXPECT_EQ(frames, 1);
}

// Log lines of this test's sequences, most recent last.
class LogCapture {
 public:
  // Replaces the process-wide default logger, so the old one is saved first and the destructor
  // puts it back. The ring keeps the last 8 lines.
  LogCapture()
      : sink_(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(8)),
        previous_(spdlog::default_logger()) {
    spdlog::set_default_logger(std::make_shared<spdlog::logger>("sequence-test", sink_));
  }
  ~LogCapture() { spdlog::set_default_logger(previous_); }
  std::vector<std::string> lines() { return sink_->last_formatted(); }

 private:
  std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_;
  std::shared_ptr<spdlog::logger> previous_;
};

TEST_F(SequenceTest, LogLinesNameTheSequenceFunctionOrTheGivenName) {
  LogCapture capture;
  frames_.Step();
  stepper_.StartSequence(stepper_.Throws());
  stepper_.StartSequence(stepper_.Throws(), "named in a report");
  SequenceHandle unbound;
  unbound.Restart(stepper_.Throws());
  frames_.Step();
  const std::vector<std::string> lines = capture.lines();
  ASSERT_EQ(lines.size(), 3u);
  // libstdc++ 12 gives clang 14 no std::source_location: the bare function name is left.
#if defined(__cpp_lib_source_location)
  const std::string derived = "Stepper::Throws";
#else
  const std::string derived = "Throws";
#endif
  EXPECT_NE(lines[0].find("'" + derived + "' not started"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("sequence '" + derived + "' failed: boom"), std::string::npos)
      << lines[1];
  EXPECT_NE(lines[2].find("sequence 'named in a report' failed"), std::string::npos) << lines[2];
}

TEST(SequenceNameTest, TrimsWhatCompilersSpellToClassAndFunction) {
  // Pairs a function signature as a compiler may spell it with the short name expected in logs.
  // Return type, parameters, template arguments and a trailing lambda go, and at most the last two
  // name parts stay: "engine::Sequence ns::Pool<T>::Drain(T) [with ...]" becomes "Pool::Drain".
  // The parentheses of a bare "operator()" belong to the name and stay, and empty text gives
  // "sequence".
  const struct {
    const char* function;
    const char* name;
  } cases[] = {
      {"engine::Sequence ZOLT::MARBLE::MMPopupGamePause::_StopTime()",
       "MMPopupGamePause::_StopTime"},
      {"static engine::Sequence ZOLT::MARBLE::SceneLoaders::Quick(std::string)",
       "SceneLoaders::Quick"},
      {"engine::Sequence ns::Pool::Drain(engine::WeakRef<engine::GameObject>, bool, float)",
       "Pool::Drain"},
      {"engine::Sequence ns::Pool<T>::Drain(T) [with T = std::map<int, float>]", "Pool::Drain"},
      {"ZOLT::MARBLE::MMBtnItem::Use(int)::<lambda()>", "MMBtnItem::Use"},
      {"engine::Sequence engine::{anonymous}::Stepper::Throws()", "Stepper::Throws"},
      {"engine::Sequence engine::(anonymous namespace)::Stepper::Throws()", "Stepper::Throws"},
      {"engine::Sequence Free()", "Free"},
      {"_StopTime", "_StopTime"},  // clang 14
      {"operator()", "operator()"},
      {"Drain<double>", "Drain"},
      {"", "sequence"},
  };
  for (const auto& c : cases) EXPECT_EQ(SequenceName(c.function), c.name) << c.function;
}

TEST(SequenceLifetimeTest, ASequenceStartedInAnothersFirstStepsEndsWithTheEngine) {
  // As when a scene is loaded and dropped without a single frame (the content check).
  bool freed = false;
  {
    Engine engine;
    Stepper& stepper = engine.CreateObject("s").AddComponent<Stepper>();
    // Both sequences are now suspended in 60 s waits, and no frame is ever stepped. freed can turn
    // true only if the holder did start and the engine's end then destroyed its frame.
    stepper.StartSequence(stepper.StartsHolder(freed));
    EXPECT_FALSE(freed);
  }
  EXPECT_TRUE(freed);
}

TEST(GameClockTest, FixedStepsFollowScaledTime) {
  GameClock clock;
  int steps = 0;
  clock.BeginFrame(0);
  for (int f = 1; f <= 60; ++f) {
    // Each time is computed from f instead of being added up, so integer rounding does not build
    // up and frame 60 lands exactly on one second.
    clock.BeginFrame(f * GameClock::kSecond / 60);
    clock.RunFixedSteps([&] { ++steps; });
  }
  EXPECT_EQ(steps, 50);  // one second of 0.02 s steps
  clock.SetTimeScale(0.0f);
  // A whole second passes in this frame, yet at scale zero it adds no steps and no delta.
  clock.BeginFrame(2 * GameClock::kSecond);
  clock.RunFixedSteps([&] { ++steps; });
  EXPECT_EQ(steps, 50);
  EXPECT_EQ(clock.deltaTime(), 0.0);
}

TEST(RandomTest, SeededRangesRepeatAndStayInBounds) {
  Random a(42), b(42);
  // The upper bound of an integer range is excluded, so 3 to 7 yields 3 to 6, and both ends must
  // turn up within the 2000 draws. The float range may reach its upper bound.
  bool sawMin = false, sawMaxMinusOne = false;
  for (int i = 0; i < 2000; ++i) {
    const int x = a.Range(3, 7);
    // Both generators must make the same calls in the same order, or their streams drift apart.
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
  // Monday counts as 1, which makes Wednesday 3.
  EXPECT_EQ(c.dayOfWeek, 3);
  EXPECT_EQ(TicksFromDate(1, 1, 1), 0);
  // 719162 days lie between the two dates, and 719162 times 864e9 gives this value.
  EXPECT_EQ(TicksFromDate(1970, 1, 1), 621355968000000000LL);
}

}  // namespace
}  // namespace engine
