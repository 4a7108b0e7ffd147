#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/tween/Tween.h"
#include "engine/core/tween/TweenManager.h"
#include "engine/core/tween/ValueTween.h"

namespace engine {
namespace {

// A linear tween of a number from 0 to its duration: the applied value is the position.
class TweenFixture : public ::testing::Test {
 protected:
  ValueTween<double>& Track(double duration, Ease ease = Ease::Linear) {
    auto& t = tweens_.Add<ValueTween<double>>(0.0, duration, duration, [this](double v) {
      value_ = v;
      ++applied_;
    });
    t.SetEase(ease);
    return t;
  }
  void Run(double dt, int steps = 1) {
    for (int i = 0; i < steps; ++i) tweens_.Update(dt, dt);
  }

  TweenManager tweens_;
  double value_ = -1.0;
  int applied_ = 0;
  std::vector<std::string> events_;
};

using TweenTime = TweenFixture;
using TweenControl = TweenFixture;
using TweenRampControl = TweenFixture;

TEST_F(TweenTime, DelayCountsDownFirstAndItsLeftoverMovesTheSameStep) {
  auto& t = Track(1.0);
  t.SetDelay(0.1).OnUpdate([this] { events_.push_back("update"); });
  Run(0.04, 2);
  EXPECT_FALSE(t.IsDelayComplete());
  EXPECT_EQ(applied_, 0);
  EXPECT_TRUE(events_.empty());
  Run(0.04);
  EXPECT_TRUE(t.IsDelayComplete());
  EXPECT_NEAR(t.elapsed(), 0.02, 1e-12);
  EXPECT_NEAR(value_, 0.02, 1e-12);
  EXPECT_EQ(events_.size(), 1u);

  // 0.5 s of 1/60 s steps ends the delay on the 30th step, not the 31st.
  auto& late = Track(1.0);
  late.SetDelay(0.5);
  Run(1.0 / 60.0, 29);
  EXPECT_FALSE(late.IsDelayComplete());
  Run(1.0 / 60.0);
  EXPECT_TRUE(late.IsDelayComplete());
  EXPECT_NEAR(late.elapsed(), 0.0, 1e-9);
}

TEST_F(TweenTime, CompletesOnTheStepThatReachesTheEnd) {
  auto& t = Track(0.15, Ease::OutBack);
  t.OnComplete([this] { events_.push_back("complete"); });
  t.OnKill([this] { events_.push_back("kill"); });
  Run(1.0 / 60.0, 8);
  EXPECT_TRUE(events_.empty());
  Run(1.0 / 60.0);
  EXPECT_EQ(events_, (std::vector<std::string>{"complete", "kill"}));
  EXPECT_EQ(value_, 0.15);  // exact end value, whatever the ease
  EXPECT_EQ(tweens_.Count(), 0u);
}

TEST_F(TweenTime, RestartLoopsCarryTheLeftoverIntoTheNextLoop) {
  auto& t = Track(1.0);
  t.SetLoops(3).OnComplete([this] { events_.push_back("complete"); });
  const double expected[] = {0.4, 0.8, 0.2, 0.6, 0.0, 0.4, 0.8};
  for (double e : expected) {
    Run(0.4);
    EXPECT_NEAR(value_, e, 1e-9);
  }
  EXPECT_EQ(t.completedLoops(), 2);
  EXPECT_TRUE(events_.empty());
  Run(0.4);
  EXPECT_EQ(events_.size(), 1u);
  EXPECT_EQ(value_, 1.0);
}

TEST_F(TweenTime, YoyoLoopsRunBackOnOddLoops) {
  auto& t = Track(1.0, Ease::OutQuad);
  t.SetLoops(2, LoopType::Yoyo);
  Run(0.25, 3);
  EXPECT_DOUBLE_EQ(value_, EvaluateEase(Ease::OutQuad, 0.75));
  Run(0.25, 2);  // 0.25 into the second loop: the curve mirrored
  EXPECT_DOUBLE_EQ(value_, EvaluateEase(Ease::OutQuad, 0.75));
  Run(0.25, 3);
  EXPECT_EQ(value_, 0.0);
  EXPECT_EQ(tweens_.Count(), 0u);

  // Endless loops never complete.
  auto& endless = Track(0.5);
  endless.SetLoops(-1, LoopType::Yoyo);
  Run(0.1, 1000);
  EXPECT_TRUE(endless.IsActive());
  EXPECT_NEAR(endless.elapsed(), 100.0, 1e-6);
  EXPECT_NEAR(value_, 0.0, 1e-6);  // 200 half-second loops: back at the start
}

TEST_F(TweenTime, ZeroTimeScaleOrZeroDeltaFreezes) {
  auto& t = Track(1.0);
  t.SetDelay(0.1);
  Run(0.05);
  t.SetTimeScale(0.0f);
  Run(0.05, 10);
  EXPECT_FALSE(t.IsDelayComplete());
  t.SetTimeScale(1.0f);
  Run(0.1);
  const double at = t.elapsed();
  t.RampTimeScale(5.0f, 0.2);
  Run(0.0, 10);
  EXPECT_EQ(t.elapsed(), at);
  EXPECT_EQ(t.timeScale(), 1.0f);
  EXPECT_TRUE(t.IsRamping());

  t.SetTimeScale(-3.0f);  // bad input is 0
  EXPECT_EQ(t.timeScale(), 0.0f);
}

// Runs a tween of 2 s forward to 1 s, then rewinds it at time scale 2.
class TweenRewind : public TweenFixture {
 protected:
  ValueTween<double>& Rewound() {
    auto& t = Track(2.0);
    t.OnRewind([this] { events_.push_back("rewind"); });
    Run(0.1, 10);
    t.SetTimeScale(2.0f);
    t.SmoothRewind();
    return t;
  }
};

TEST_F(TweenRewind, SmoothRewindRunsBackToZeroAndStops) {
  auto& t = Rewound();
  double prev = t.elapsed();
  for (int i = 0; i < 4; ++i) {
    Run(0.1);
    EXPECT_LT(t.elapsed(), prev);
    prev = t.elapsed();
  }
  EXPECT_TRUE(events_.empty());
  Run(0.1);  // 1 s back at 2x: the fifth step lands on 0
  EXPECT_EQ(t.elapsed(), 0.0);
  EXPECT_EQ(value_, 0.0);
  EXPECT_EQ(events_, std::vector<std::string>{"rewind"});
  EXPECT_FALSE(t.IsPlaying());
  EXPECT_TRUE(t.IsActive());
  Run(0.1, 5);
  EXPECT_EQ(t.elapsed(), 0.0);
  EXPECT_EQ(events_.size(), 1u);
  t.Play();  // backward at the start: nowhere to go
  EXPECT_FALSE(t.IsPlaying());
}

TEST_F(TweenRewind, PlayForwardAfterRewindRunsToTheEnd) {
  auto& t = Rewound();
  Run(0.1, 5);
  t.SetTimeScale(1.0f);
  t.PlayForward();
  EXPECT_FALSE(t.isBackwards());
  Run(0.1, 5);
  EXPECT_NEAR(t.elapsed(), 0.5, 1e-9);
  Run(0.1, 15);
  EXPECT_EQ(tweens_.Count(), 0u);
  EXPECT_EQ(value_, 2.0);
}

TEST_F(TweenRewind, FoldsLoopsAndHandlesTheDelay) {
  // From the third of three loops, the run back covers only the first.
  auto& looped = Track(1.0);
  looped.SetLoops(3);
  Run(0.25, 10);
  looped.SmoothRewind();
  EXPECT_NEAR(looped.elapsed(), 0.5, 1e-9);
  EXPECT_NEAR(value_, 0.5, 1e-9);
  Run(0.25, 2);
  EXPECT_EQ(looped.elapsed(), 0.0);
  EXPECT_FALSE(looped.IsPlaying());

  // Still waiting: the delay is dropped and the tween waits, paused, at the start.
  auto& waiting = Track(1.0);
  waiting.SetDelay(1.0);
  Run(0.25);
  waiting.SmoothRewind();
  EXPECT_TRUE(waiting.IsDelayComplete());
  EXPECT_FALSE(waiting.IsPlaying());
  EXPECT_EQ(value_, 0.0);
  waiting.PlayForward();
  Run(0.25);
  EXPECT_NEAR(waiting.elapsed(), 0.25, 1e-12);
}

TEST_F(TweenControl, GotoLandsExactlyAndPlaysOnlyWhenAsked) {
  auto& t = Track(2.0, Ease::Linear);
  t.SetDelay(5.0).OnUpdate([this] { events_.push_back("update"); });
  const double position = 0.7 / 3.0;
  t.Goto(position, false);
  EXPECT_EQ(t.elapsed(), position);
  EXPECT_NEAR(value_, position, 1e-15);  // applied at once, delay skipped
  EXPECT_FALSE(t.IsPlaying());
  Run(0.1, 5);
  EXPECT_EQ(t.elapsed(), position);
  EXPECT_TRUE(events_.empty());

  t.Goto(1.0, true);
  Run(0.1);
  EXPECT_NEAR(t.elapsed(), 1.1, 1e-12);

  // Out of range clamps; landing on the end completes.
  t.OnComplete([this] { events_.push_back("complete"); });
  t.Goto(-4.0, false);
  EXPECT_EQ(t.elapsed(), 0.0);
  t.Goto(9.0, true);
  EXPECT_EQ(value_, 2.0);
  EXPECT_EQ(events_.back(), "complete");
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenControl, KillAndComplete) {
  auto& killed = Track(1.0);
  killed.OnComplete([this] { events_.push_back("complete"); }).OnKill([this] {
    events_.push_back("kill");
  });
  Run(0.25);
  killed.Kill();
  EXPECT_EQ(events_, std::vector<std::string>{"kill"});
  EXPECT_EQ(value_, 0.25);
  killed.Goto(0.5, true);  // no effect on a killed tween
  killed.Kill();           // nor a second kill
  EXPECT_EQ(value_, 0.25);
  EXPECT_EQ(events_.size(), 1u);

  events_.clear();
  auto& completed = Track(1.0);
  completed.OnComplete([this] { events_.push_back("complete"); }).OnKill([this] {
    events_.push_back("kill");
  });
  completed.Kill(true);
  EXPECT_EQ(value_, 1.0);
  EXPECT_EQ(events_, (std::vector<std::string>{"complete", "kill"}));

  // Endless loops cannot be completed, only killed.
  auto& endless = Track(1.0);
  endless.SetLoops(-1);
  Run(0.25);
  endless.Complete();
  EXPECT_TRUE(endless.IsActive());
}

TEST_F(TweenControl, WithoutAutoKillItWaitsAtTheEndAndCanRunBack) {
  auto& t = Track(0.5);
  t.SetAutoKill(false).OnRewind([this] { events_.push_back("rewind"); });
  Run(0.1, 6);
  EXPECT_TRUE(t.IsActive());
  EXPECT_TRUE(t.IsComplete());
  EXPECT_FALSE(t.IsPlaying());
  t.Play();  // complete and forward: nowhere to go
  EXPECT_FALSE(t.IsPlaying());
  t.PlayBackwards();
  Run(0.1, 5);
  EXPECT_EQ(t.elapsed(), 0.0);
  EXPECT_EQ(events_, std::vector<std::string>{"rewind"});
}

// ---- time-scale ramps

struct RampCase {
  const char* name;
  std::vector<double> steps;  // repeated until the ramp ends
  int expectedStep;           // 1-based step on which onDone runs
};

void PrintTo(const RampCase& c, std::ostream* os) {
  *os << c.name;
}

class TweenRamp : public TweenFixture, public ::testing::WithParamInterface<RampCase> {};

// A forward shift of a marble: ramp the speed up to 10 over 0.15 s, then snap exactly one
// spacing ahead of where the shift began.
TEST_P(TweenRamp, EndsOnTheStepItsDurationIsReachedAndGotoInOnDoneIsExact) {
  const RampCase& c = GetParam();
  const double start = 2.0 / 3.0;
  const double spacing = 0.5 / 1.3;
  auto& t = Track(10.0);
  t.Goto(start, false);
  t.PlayForward();
  int step = 0;
  int doneAt = 0;
  float scaleInDone = 0.0f;
  t.RampTimeScale(10.0f, 0.15, [&] {
    doneAt = step;
    scaleInDone = t.timeScale();
    t.SetTimeScale(1.0f);
    t.Goto(start + spacing, false);
  });
  float prevScale = t.timeScale();
  while (doneAt == 0 && step < 1000) {
    const double dt = c.steps[static_cast<std::size_t>(step) % c.steps.size()];
    ++step;
    Run(dt);
    if (doneAt == 0) {
      EXPECT_GT(t.timeScale(), prevScale);
      EXPECT_LT(t.timeScale(), 10.0f);
      prevScale = t.timeScale();
    }
  }
  EXPECT_EQ(doneAt, c.expectedStep);
  EXPECT_EQ(scaleInDone, 10.0f);
  EXPECT_EQ(t.elapsed(), start + spacing);
  EXPECT_FALSE(t.IsPlaying());
  Run(c.steps[0], 3);
  EXPECT_EQ(t.elapsed(), start + spacing);
}

INSTANTIATE_TEST_SUITE_P(TweenRampFrameRates, TweenRamp,
                         ::testing::Values(RampCase{"At30", {1.0 / 30.0}, 5},
                                           RampCase{"At60", {1.0 / 60.0}, 9},
                                           RampCase{"At144", {1.0 / 144.0}, 22},
                                           RampCase{"Irregular", {0.05, 0.03, 0.04, 0.02, 0.06}, 5},
                                           RampCase{"SumJustOver", {0.1, 0.05}, 2}),
                         [](const ::testing::TestParamInfo<RampCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(TweenRampControl, FollowsTheDefaultEaseAndIsCancelledByDirectSetKillOrANewRamp) {
  auto& t = Track(100.0);
  int done = 0;
  t.RampTimeScale(10.0f, 1.0, [&] { ++done; });
  Run(0.25, 2);
  EXPECT_NEAR(t.timeScale(), 1.0 + 9.0 * EvaluateEase(kDefaultEase, 0.5), 1e-5);
  t.SetTimeScale(2.0f);
  Run(0.25, 4);
  EXPECT_EQ(t.timeScale(), 2.0f);
  EXPECT_FALSE(t.IsRamping());

  t.RampTimeScale(4.0f, 1.0, [&] { done += 10; });
  Run(0.25);
  t.RampTimeScale(0.5f, 0.5, [&] { done += 100; });  // replaces the first
  t.Pause();                                         // ramps run while paused
  Run(0.25, 2);
  EXPECT_EQ(t.timeScale(), 0.5f);
  EXPECT_EQ(done, 100);

  t.RampTimeScale(3.0f, 0.5, [&] { done += 1000; });
  t.Kill();
  Run(0.25, 4);
  EXPECT_EQ(done, 100);

  auto& other = Track(1.0);
  other.RampTimeScale(3.0f, 0.0, [&] { done += 1; });  // no length: at once
  EXPECT_EQ(other.timeScale(), 3.0f);
  EXPECT_EQ(done, 101);
}

}  // namespace
}  // namespace engine
