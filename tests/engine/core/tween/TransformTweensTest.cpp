/*
 * Runs the helper functions that tween a transform's position, rotation and scale, or a plain
 * value, and checks mainly where they end. The fixture pairs an Engine, which supplies the
 * objects, with a separate TweenManager that the tests step by hand. Results are compared exactly
 * where a tween must land on its target, and with a tolerance where angles or intermediate samples
 * are involved. The last test uses the engine's own manager instead, because it is about
 * destroying an object.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/tween/TransformTweens.h"

namespace engine {
namespace {

class TweenTransform : public ::testing::Test {
 protected:
  Transform& Object(Transform* parent = nullptr) {
    return engine_.CreateObject("o", parent).transform();
  }
  void Run(double dt, int steps = 1) {
    for (int i = 0; i < steps; ++i) tweens_.Update(dt, dt);
  }

  // Declared before the manager, so it is destroyed after it and the transforms outlive the tweens
  // that point at them.
  Engine engine_;
  TweenManager tweens_;
};

struct EaseName {
  Ease ease;
  const char* name;
};
void PrintTo(const EaseName& e, std::ostream* os) {
  *os << e.name;
}

// WithParamInterface adds parameters to the existing fixture, so plain and parameterized tests
// share the same helpers.
class TweenTransformEase : public TweenTransform, public ::testing::WithParamInterface<EaseName> {};

TEST_P(TweenTransformEase, MovesAndValuesEndExactlyOnTheirTarget) {
  const Ease ease = GetParam().ease;
  Transform& root = Object();
  root.SetPosition({0.1f, 0.2f, 0.0f});
  Transform& parent = Object();
  parent.SetLocalPosition({3.3f, -1.0f, 0.0f});
  // With a turned and shifted parent, mixing up local and world position would miss the target.
  parent.SetLocalAngleZ(33.0f);
  Transform& child = Object(&parent);
  float value = 0.0f;
  Color color;

  // These decimals have no exact float form, so start + (target - start) may be off in the last
  // bit. The equality checks below require the target itself at the end.
  const Vec3 target{1.3f, -2.7f, 0.1f};
  MoveTo(tweens_, root, target, 0.7).SetEase(ease);
  LocalMoveTo(tweens_, child, target, 0.7).SetEase(ease).SetDelay(0.05);
  TweenValue(tweens_, 0.1f, 0.7f, 0.35, [&](float v) { value = v; }).SetEase(ease);
  const Color to = Color::Bytes(200, 30, 90, 128);
  TweenColor(tweens_, Color::White(), to, 0.5, [&](Color c) { color = c; }).SetEase(ease);
  // Uneven frame times add up to about 0.92 s, past the longest tween at 0.05 + 0.7 s, so the ends
  // are not hit by a round number of equal steps.
  for (double dt : {1.0 / 60.0, 1.0 / 45.0, 0.031, 1.0 / 144.0}) Run(dt, 12);
  Run(1.0 / 60.0, 30);
  EXPECT_EQ(tweens_.Count(), 0u);
  EXPECT_EQ(root.position(), target);
  EXPECT_EQ(child.localPosition(), target);
  EXPECT_EQ(value, 0.7f);
  EXPECT_EQ(color, to);
}

INSTANTIATE_TEST_SUITE_P(
    TweenTransformEases, TweenTransformEase,
    ::testing::Values(EaseName{Ease::Linear, "Linear"}, EaseName{Ease::OutQuad, "OutQuad"},
                      EaseName{Ease::InOutSine, "InOutSine"}, EaseName{Ease::OutBack, "OutBack"},
                      EaseName{Ease::OutBounce, "OutBounce"},
                      EaseName{Ease::OutElastic, "OutElastic"}),
    [](const ::testing::TestParamInfo<EaseName>& info) { return std::string(info.param.name); });

TEST_F(TweenTransform, StartValuesAreReadWhenTheTweenStarts) {
  Transform& tr = Object();
  tr.SetLocalPosition({1, 2, 3});
  auto& x = LocalMoveXTo(tweens_, tr, 5.0f, 1.0);
  x.SetEase(Ease::Linear).SetDelay(0.5);
  float source = 1.0f;
  float seen = 0.0f;
  auto& value = TweenValue(
      tweens_, [&] { return source; }, [&](float v) { seen = v; }, 3.0f, 1.0);
  value.SetEase(Ease::Linear).SetDelay(0.5);
  Run(0.25);
  tr.SetLocalPosition({-3, 2, 3});  // moved during the delay
  source = 2.0f;
  Run(0.25);
  Run(0.5);
  EXPECT_EQ(tr.localPosition(), (Vec3{1, 2, 3}));  // halfway from -3 to 5; y, z untouched
  // Halfway from 2 to 3. A start read at creation would have been 1 and given 2 here, just as x
  // would have been 3 instead of 1.
  EXPECT_EQ(seen, 2.5f);

  // A relative tween moves by its offset from wherever it starts.
  Run(0.5);
  EXPECT_EQ(tr.localPosition(), (Vec3{5, 2, 3}));
  auto& by = LocalMoveTo(tweens_, tr, {0, -5, 0}, 0.25);
  by.SetRelative();
  // The first step already covers the 0.25 s; the extra ones show that the offset is applied once,
  // from 2 to -3.
  Run(0.5, 3);
  EXPECT_EQ(tr.localPosition(), (Vec3{5, -3, 3}));
}

TEST_F(TweenTransform, RotationsTakeTheShortWayOrSpin) {
  Transform& tr = Object();
  tr.SetLocalAngleZ(350.0f);
  auto& toTen = RotateZTo(tweens_, tr, 10.0f, 1.0);
  toTen.SetEase(Ease::Linear);
  Run(0.5);
  // From 350 to 10 the short way is +20 degrees, so halfway is 360, the same as 0.
  EXPECT_NEAR(std::remainder(tr.localAngleZ(), 360.0f), 0.0f, 1e-3f);  // through 0, not 180
  Run(0.5);
  EXPECT_NEAR(tr.localAngleZ(), 10.0f, 1e-3f);

  auto& spin = RotateZBy(tweens_, tr, 720.0f, 1.0);
  spin.SetEase(Ease::Linear);
  std::vector<float> angles;
  // Reads the tween's own value, which keeps counting past 360, while the transform's angle cannot
  // tell full turns apart.
  spin.OnUpdate([&] { angles.push_back(spin.value()); });
  Run(0.125, 8);
  ASSERT_EQ(angles.size(), 8u);
  for (std::size_t i = 0; i < angles.size(); ++i)
    EXPECT_NEAR(angles[i], 10.0f + 90.0f * (i + 1), 1e-3f);
  // The value ends at 730, two full turns past 10.
  EXPECT_NEAR(tr.localAngleZ(), 10.0f, 1e-3f);

  Transform& child = Object(&tr);
  RotateTo(tweens_, child, {0, 0, 90}, 0.5);
  Run(0.25, 2);
  // The parent stands at 10 degrees, so a world angle of 90 needs a local one of 80.
  EXPECT_NEAR(EulerFromQuat(child.rotation()).z, 90.0f, 1e-3f);
}

TEST_F(TweenTransform, ScaleTweens) {
  Transform& tr = Object();
  ScaleTo(tweens_, tr, 2.0f, 0.5);
  Run(0.25, 2);
  EXPECT_EQ(tr.localScale(), Vec3{2.0f});
  ScaleYTo(tweens_, tr, 0.5f, 0.5);
  ScaleXTo(tweens_, tr, 3.0f, 0.5).SetDelay(0.5);
  Run(0.25, 2);
  // The x tween's delay ends exactly here, so x is unchanged; z shows that single-axis tweens
  // leave the other axes alone.
  EXPECT_EQ(tr.localScale(), (Vec3{2.0f, 0.5f, 2.0f}));
  Run(0.25, 2);
  EXPECT_EQ(tr.localScale(), (Vec3{3.0f, 0.5f, 2.0f}));
}

TEST_F(TweenTransform, ShakeStaysWithinItsStrengthEndsWhereItStartedAndRepeatsWithItsSeed) {
  auto shake = [&](std::uint64_t seed) {
    Transform& tr = Object();
    tr.SetLocalPosition({4, 5, 0});
    ShakeOptions options;
    options.strength = {0.5f, 0.25f, 0.0f};
    options.seed = seed;
    std::vector<Vec3> path;
    // The callback refers to a local vector, so the tween has to end inside this lambda: 30 steps
    // of 1/60 s cover its 0.5 s.
    ShakePosition(tweens_, tr, 0.5, options).OnUpdate([&] { path.push_back(tr.localPosition()); });
    Run(1.0 / 60.0, 30);
    EXPECT_EQ(tr.localPosition(), (Vec3{4, 5, 0}));
    return path;
  };
  const std::vector<Vec3> a = shake(7);
  ASSERT_EQ(a.size(), 30u);
  float largest = 0.0f;
  for (const Vec3& p : a) {
    const Vec3 d = p - Vec3{4, 5, 0};
    EXPECT_EQ(d.z, 0.0f);
    EXPECT_LE(std::abs(d.x), 0.5f + 1e-5f);
    EXPECT_LE(std::abs(d.y), 0.25f + 1e-5f);
    largest = std::max(largest, glm::length(d));
  }
  // Guards against a shake that passes the limits above by hardly moving.
  EXPECT_GT(largest, 0.1f);
  EXPECT_EQ(shake(7), a);
  EXPECT_NE(shake(8), a);
}

TEST_F(TweenTransform, PunchScaleSpringsOutAndBack) {
  Transform& tr = Object();
  tr.SetLocalScale(Vec3{0.55f});
  std::vector<float> xs;
  // 4 swings: +0.2, -0.075, +0.1, -0.025 (the swings back at half strength), 0.08 s apart.
  PunchScale(tweens_, tr, Vec3{0.2f}, 0.4, 10, 0.5f).OnUpdate([&] {
    xs.push_back(tr.localScale().x);
  });
  Run(0.01, 40);
  ASSERT_EQ(xs.size(), 40u);
  // The swings peak at multiples of 0.08 s, which are whole numbers of 0.01 s steps, so samples
  // land on the extremes: 0.55 + 0.2 = 0.75 and 0.55 - 0.075 = 0.475.
  EXPECT_NEAR(*std::max_element(xs.begin(), xs.end()), 0.75f, 1e-4f);
  EXPECT_LT(*std::min_element(xs.begin(), xs.end()), 0.55f);
  EXPECT_NEAR(*std::min_element(xs.begin(), xs.end()), 0.475f, 1e-4f);
  EXPECT_EQ(tr.localScale(), Vec3{0.55f});
}

TEST_F(TweenTransform, DestroyingTheObjectKillsItsTweens) {
  GameObject& obj = engine_.CreateObject("doomed");
  int killed = 0;
  // Uses the engine's manager, since that is where destroying an object looks for its tweens.
  MoveTo(engine_.tweens(), obj.transform(), {5, 0, 0}, 10.0).OnKill([&] { ++killed; });
  ShakeScale(engine_.tweens(), obj.transform(), 10.0).OnKill([&] { ++killed; });
  engine_.DestroyImmediate(obj);
  EXPECT_EQ(killed, 2);
  EXPECT_EQ(engine_.tweens().Count(), 0u);
}

}  // namespace
}  // namespace engine
