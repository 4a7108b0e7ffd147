/*
 * Drives path tweens with hand-picked time steps and checks where they are, which waypoints they
 * report and how they turn a target. The fixture owns the manager, numbers the steps and logs
 * callbacks as text, so one comparison covers both the order of events and the step each fell in.
 * Tweens made by the fixture's helper run with a linear ease, which makes the fraction of time
 * equal to the fraction of path length. The last tests attach the tween to a real Transform inside
 * an Engine and check its world position and heading.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/tween/PathTween.h"
#include "engine/core/tween/TweenManager.h"

namespace engine {
namespace {

// 3 along +x, then 4 along +y: length 7, corner at fraction 3/7.
const std::vector<Vec3> kLPath{{0, 0, 0}, {3, 0, 0}, {3, 4, 0}};
// Four points one apart along +x.
const std::vector<Vec3> kLine{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};

void ExpectNear(Vec3 a, Vec3 b, float tol = 1e-5f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

class TweenPath : public ::testing::Test {
 protected:
  // Linear ease replaces the default so that expected positions can be worked out as speed times
  // time.
  PathTween& Make(const std::vector<Vec3>& points, double duration,
                  PathType type = PathType::Linear) {
    auto& t = tweens_.Add<PathTween>(points, duration, type);
    t.SetEase(Ease::Linear);
    return t;
  }
  void Run(double dt, int steps = 1) {
    for (int i = 0; i < steps; ++i) {
      // Counted before the update, so a callback sees the 1-based number of the step that is
      // running.
      ++step_;
      tweens_.Update(dt, dt);
    }
  }
  // Logs waypoints as "index@step" and completion as "end@step". The callbacks write to the
  // fixture's shared log, so tests clear it between phases while step_ keeps counting.
  void Record(PathTween& t) {
    t.OnWaypointChange(
        [this](int i) { events_.push_back(std::to_string(i) + "@" + std::to_string(step_)); });
    t.OnComplete([this] { events_.push_back("end@" + std::to_string(step_)); });
  }

  TweenManager tweens_;
  int step_ = 0;
  std::vector<std::string> events_;
};

TEST_F(TweenPath, LengthAndPointsAtFractionsOfAnLShapedPath) {
  auto& t = Make(kLPath, 7.0);
  EXPECT_DOUBLE_EQ(t.PathLength(), 7.0);  // known before any step
  EXPECT_DOUBLE_EQ(t.WaypointFraction(1), 3.0 / 7.0);
  struct {
    double f;
    Vec3 expected;
  } const cases[] = {
      {0.0, {0, 0, 0}},       {1.0 / 7.0, {1, 0, 0}}, {3.0 / 7.0, {3, 0, 0}}, {0.5, {3, 0.5f, 0}},
      {6.0 / 7.0, {3, 3, 0}}, {-0.5, {0, 0, 0}},      {2.0, {3, 4, 0}},
  };
  // Fractions measure length, not segments: 6/7 of 7 units is 6, which is 3 along x and then 3 up.
  // Fractions below 0 or above 1 clamp to the end points.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.f);
    ExpectNear(t.PointAtFraction(c.f), c.expected);
  }
  EXPECT_EQ(t.PointAtFraction(1.0), (Vec3{3, 4, 0}));  // the last point, exactly
}

TEST_F(TweenPath, TweensOnASharedTableFindTheSamePointsWhereverTheyLastLooked) {
  // Uneven pieces with a repeated point, so a walk from the last segment crosses empty ones.
  const auto table = PathTable::Make({{0, 0, 0},
                                      {0.5f, 0, 0},
                                      {0.5f, 0, 0},
                                      {3, 0, 0},
                                      {3, 1, 0},
                                      {3, 1, 0},
                                      {3, 4, 0},
                                      {9, 4, 0}});
  auto& walker = tweens_.Add<PathTween>(table, 1.0);
  auto& other = tweens_.Add<PathTween>(table, 1.0);
  // This tween is moved by time below, and with duration 1 and a linear ease time equals the path
  // fraction. The walker is only asked by fraction, so its ease does not matter.
  other.SetEase(Ease::Linear);
  // Equal addresses show that both tweens read the same table rather than copies of it.
  EXPECT_EQ(&walker.waypoints(), &other.waypoints());
  // Small steps both ways, jumps over many pieces, the ends, exact piece ends, past the ends.
  const double fractions[] = {0.0,   0.01, 0.02, 0.05, 0.3,  0.29, 0.28, 0.9, 0.1, 1.0,
                              0.999, 0.5,  0.25, 0.0,  -1.0, 2.0,  0.75, 0.3, 0.3, 0.05};
  for (double f : fractions) {
    SCOPED_TRACE(f);
    // A tween that never looked before searches from the start.
    const auto& fresh = tweens_.Add<PathTween>(table, 1.0);
    // Compared exactly, not with a tolerance: where the search starts may change its cost but not
    // a bit of the result.
    EXPECT_EQ(walker.PointAtFraction(f), fresh.PointAtFraction(f));
  }
  // Stepping the tween itself walks its own hints: same places as a jump to each time.
  for (double t : {0.1, 0.35, 0.2, 0.8, 0.45, 1.0}) {
    SCOPED_TRACE(t);
    other.Goto(t, false);
    EXPECT_EQ(other.point(), walker.PointAtFraction(t));
  }
}

TEST_F(TweenPath, DegeneratePathsStayPutAndComplete) {
  // A repeated point adds no length and no jump.
  auto& repeated = Make({{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 2, 0}}, 1.0);
  EXPECT_DOUBLE_EQ(repeated.PathLength(), 3.0);
  // 1/3 of length 3 falls right on the repeated point, where interpolating inside the empty
  // segment would divide zero by zero.
  ExpectNear(repeated.PointAtFraction(1.0 / 3.0), {1, 0, 0});
  ExpectNear(repeated.PointAtFraction(0.5), {1, 0.5f, 0});

  auto& single = Make({{2, 5, 0}}, 1.0);
  auto& empty = Make({}, 1.0);
  // Auto-kill is off so that the tween is still there to be asked after it completes.
  single.SetLookAhead(0.01).SetAutoKill(false);
  int completions = 0;
  empty.OnComplete([&] { ++completions; });
  EXPECT_EQ(single.PathLength(), 0.0);
  EXPECT_EQ(single.PointAtFraction(0.5), (Vec3{2, 5, 0}));
  // With no points to return, the result is the origin.
  EXPECT_EQ(empty.PointAtFraction(0.5), (Vec3{0, 0, 0}));
  Run(0.5, 2);
  EXPECT_TRUE(single.IsComplete());
  EXPECT_EQ(single.point(), (Vec3{2, 5, 0}));
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenPath, ElapsedPositionOverSteps) {
  auto& t = Make(kLPath, 3.5);  // 2 units per second
  int completions = 0;
  t.SetAutoKill(false).OnComplete([&] { ++completions; });
  // Stops one step short: the 14th step reaches 3.5 s and is checked on its own for completion and
  // the exact end point.
  for (int k = 1; k < 14; ++k) {
    Run(0.25);
    SCOPED_TRACE(k);
    EXPECT_NEAR(t.elapsed(), 0.25 * k, 1e-12);
    ExpectNear(t.point(), t.PointAtFraction(0.25 * k / 3.5));
  }
  // 13 × 0.5 units = 6.5 along: 3.5 up the second leg.
  ExpectNear(t.point(), {3, 3.5f, 0});
  Run(0.25);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(t.point(), (Vec3{3, 4, 0}));
}

TEST_F(TweenPath, WaypointsFireInOrderWithZeroWhenTheDelayEnds) {
  auto& t = Make(kLine, 3.0);
  t.SetDelay(0.375);
  Record(t);
  // Delay ends in step 2 with 0.125 left over; then 0.25 per step.
  Run(0.25, 14);
  // After step n the tween has run 0.25n - 0.375 s. It first reaches 1 at step 6 (1.125), 2 at
  // step 10 (2.125) and 3 at step 14 (3.125, clamped to the end). The last waypoint comes before
  // completion.
  EXPECT_EQ(events_, (std::vector<std::string>{"0@2", "1@6", "2@10", "3@14", "end@14"}));

  // One long step reports every point it passes, in order.
  events_.clear();
  auto& fast = Make(kLine, 3.0);
  fast.SetDelay(0.375);
  Record(fast);
  Run(2.5);
  Run(2.5);
  // Step 15 runs 2.5 - 0.375 = 2.125 s and so passes 0, 1 and 2 at once; step 16 reaches the end.
  EXPECT_EQ(events_, (std::vector<std::string>{"0@15", "1@15", "2@15", "3@16", "end@16"}));
}

TEST_F(TweenPath, GotoMovesSilentlyAndRunningBackReportsEachDrop) {
  auto& t = Make(kLine, 3.0);
  Record(t);
  Run(0.6, 4);  // 0.6, 1.2, 1.8, 2.4
  EXPECT_EQ(events_, (std::vector<std::string>{"0@1", "1@2", "2@4"}));
  EXPECT_EQ(t.waypoint(), 2);

  events_.clear();
  t.PlayBackwards();
  Run(0.6, 3);  // 1.8, 1.2, 0.6
  // Going back reports the index of the segment entered: 1.8 drops from 2 to 1, 1.2 is still in 1,
  // and 0.6 drops to 0.
  EXPECT_EQ(events_, (std::vector<std::string>{"1@5", "0@7"}));

  events_.clear();
  t.Goto(2.25, false);
  EXPECT_TRUE(events_.empty());
  // The index follows a silent jump, so later steps report changes from the new place.
  EXPECT_EQ(t.waypoint(), 2);
  t.Goto(0.75, true);
  t.PlayForward();
  Run(0.5);  // 1.25: passes point 1 only
  EXPECT_EQ(events_, std::vector<std::string>{"1@8"});
}

TEST_F(TweenPath, ZeroFiresOnTheFirstStepEvenAfterAnEarlyGoto) {
  auto& t = Make(kLine, 3.0);
  t.SetDelay(1.0);
  Record(t);
  t.Goto(1.5, false);  // skips the delay, silently
  EXPECT_TRUE(events_.empty());
  t.Play();
  Run(1.0);  // 2.5
  // Point 0 marks the start of the run and is still owed after the jump. Point 1 was jumped over
  // silently by the move to 1.5, so the step to 2.5 adds only point 2.
  EXPECT_EQ(events_, (std::vector<std::string>{"0@1", "2@1"}));
}

TEST_F(TweenPath, AWaypointCallbackMayKillOrMoveItsTween) {
  auto& killed = Make(kLine, 3.0);
  std::vector<int> seen;
  killed.OnWaypointChange([&](int i) {
    seen.push_back(i);
    // The tween has to look at its own state again after the callback returns: a kill here cancels
    // both the remaining waypoints of the step and the completion.
    if (i == 1) killed.Kill();
  });
  int completions = 0;
  killed.OnComplete([&] { ++completions; });
  Run(5.0);  // would pass 0..3 and complete
  EXPECT_EQ(seen, (std::vector<int>{0, 1}));
  EXPECT_EQ(completions, 0);

  auto& moved = Make(kLine, 3.0);
  seen.clear();
  moved.OnWaypointChange([&](int i) {
    seen.push_back(i);
    // A jump made inside the callback wins over the step in progress: points 1 and 2 go unreported
    // and elapsed stays 0.5 instead of 2.5.
    if (i == 0) moved.Goto(0.5, false);
  });
  Run(2.5);
  EXPECT_EQ(seen, std::vector<int>{0});
  EXPECT_EQ(moved.elapsed(), 0.5);
  EXPECT_EQ(moved.waypoint(), 0);
}

TEST_F(TweenPath, LookAheadFacesAlongThePath) {
  struct Case {
    const char* name;
    std::vector<Vec3> points;
    // A fraction of the path length. On the L path 1/7 is one unit, so from 2.5 along the tween
    // looks at 3.5 along, which is (3, 0.5); the offset (0.5, 0.5) gives 45 degrees.
    double lookAhead;
    double fraction;
    float expectedDegrees;
  } const cases[] = {
      {"along +y", {{0, 0, 0}, {0, 10, 0}}, 0.01, 0.5, 90.0f},
      {"along -x", {{5, 1, 0}, {-5, 1, 0}}, 0.01, 0.2, 180.0f},
      {"over the corner", kLPath, 1.0 / 7.0, 2.5 / 7.0, 45.0f},  // (2.5, 0) toward (3, 0.5)
      {"past the end: tangent", kLPath, 0.01, 1.0, 90.0f},
      {"negative: tangent", kLPath, -0.5, 2.5 / 7.0, 0.0f},
      {"zero: tangent", kLPath, 0.0, 4.0 / 7.0, 90.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& t = Make(c.points, 1.0);
    t.SetLookAhead(c.lookAhead);
    t.Goto(c.fraction, false);
    // The remainder folds the difference into -180..180, so 180 and -180 count as the same
    // heading.
    EXPECT_NEAR(std::remainder(t.angle() - c.expectedDegrees, 360.0f), 0.0f, 1e-3f);
  }

  // Without a look-ahead the tween does not turn anything.
  auto& plain = Make({{0, 0, 0}, {0, 10, 0}}, 1.0);
  plain.Goto(0.5, false);
  EXPECT_FALSE(plain.orients());
  EXPECT_EQ(plain.angle(), 0.0f);
}

TEST_F(TweenPath, CatmullRomPassesThroughThePointsAtEvenSpeed) {
  const std::vector<Vec3> points{{0, 0, 0}, {4, 1, 0}, {5, 5, 0}, {9, 6, 0}, {10, 0, 0}};
  auto& t = Make(points, 1.0, PathType::CatmullRom);
  for (int i = 0; i < static_cast<int>(points.size()); ++i) {
    SCOPED_TRACE(i);
    // The fraction of a waypoint is measured along the curve, so turning it back into a point must
    // return the waypoint itself.
    ExpectNear(t.PointAtFraction(t.WaypointFraction(i)), points[static_cast<std::size_t>(i)]);
  }
  double chords = 0.0;
  for (std::size_t i = 1; i < points.size(); ++i) chords += glm::length(points[i] - points[i - 1]);
  EXPECT_GT(t.PathLength(), chords);  // a curve through the points is longer than its chords
  EXPECT_LT(t.PathLength(), 1.3 * chords);
  // Equal steps of fraction cover (nearly) equal distances.
  double shortest = 1e9;
  double longest = 0.0;
  for (int k = 0; k < 200; ++k) {
    // A spline sampled by its raw parameter speeds up and slows down between points. The ratio
    // checked below fails unless fractions are mapped through arc length.
    const double d = glm::length(t.PointAtFraction((k + 1) / 200.0) - t.PointAtFraction(k / 200.0));
    shortest = std::min(shortest, d);
    longest = std::max(longest, d);
  }
  EXPECT_LT(longest / shortest, 1.1);
}

TEST_F(TweenPath, DrivesATransformInWorldSpace) {
  Engine engine;
  GameObject& parent = engine.CreateObject("track");
  parent.transform().SetLocalPosition({10, 0, 0});
  parent.transform().SetLocalAngleZ(30.0f);
  GameObject& marble = engine.CreateObject("marble", &parent.transform());
  Transform& tr = marble.transform();

  auto& t =
      tweens_.Add<PathTween>(std::vector<Vec3>{{0, 0, 0}, {0, 10, 0}}, 2.0, PathType::Linear, &tr);
  t.SetLookAhead(0.01).SetEase(Ease::Linear).SetId(42);
  EXPECT_EQ(t.target(), &tr);
  t.Goto(0.5, false);
  // A quarter of 10 units, in world space. Written as a local position, the same point would end
  // up near (8.75, 2.17) because the parent is shifted by 10 and turned by 30 degrees.
  ExpectNear(tr.position(), {0, 2.5f, 0}, 1e-4f);
  EXPECT_NEAR(EulerFromQuat(tr.rotation()).z, 90.0f, 1e-3f);
  Run(0.5);  // paused: nothing moves
  ExpectNear(tr.position(), {0, 2.5f, 0}, 1e-4f);
  t.Play();
  Run(0.5);
  ExpectNear(tr.position(), {0, 5, 0}, 1e-4f);

  // The engine is local to this test while the manager belongs to the fixture and outlives it, so
  // the tween is gone before its transform is.
  EXPECT_EQ(tweens_.KillTarget(&tr), 1);
  EXPECT_EQ(tweens_.Find(42), nullptr);
  Run(0.5);
  ExpectNear(tr.position(), {0, 5, 0}, 1e-4f);
}

TEST_F(TweenPath, TheTargetFacesEveryWayThePathGoesHalfTurnsIncluded) {
  Engine engine;
  Transform& tr = engine.CreateObject("marble").transform();
  std::vector<float> headings;
  // 7.5 is exact in binary, so the sum does not drift and the loop includes 180 itself.
  for (float a = -180.0f; a <= 180.0f; a += 7.5f) headings.push_back(a);
  for (float a : {179.9f, -179.9f, 119.9f, -119.9f, 120.1f, -120.1f}) headings.push_back(a);
  for (const float degrees : headings) {
    SCOPED_TRACE(degrees);
    const Vec3 way{10.0f * std::cos(degrees * kDeg2Rad), 10.0f * std::sin(degrees * kDeg2Rad), 0};
    auto& t = tweens_.Add<PathTween>(std::vector<Vec3>{{0, 0, 0}, way}, 1.0, PathType::Linear, &tr);
    t.SetLookAhead(0.01).SetEase(Ease::Linear);
    t.Goto(0.5, false);
    EXPECT_NEAR(std::remainder(EulerFromQuat(tr.rotation()).z - degrees, 360.0f), 0.0f, 1e-3f);
    EXPECT_NEAR(std::remainder(t.angle() - degrees, 360.0f), 0.0f, 1e-3f);
    // Ended before the next heading gets its own tween, so one live tween at a time drives the
    // marble.
    t.Kill();
  }
}

}  // namespace
}  // namespace engine
