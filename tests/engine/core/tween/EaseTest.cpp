/*
 * Sweeps each listed easing curve in small steps and compares chosen points with values worked out
 * by hand. The sweep pins the ends to exactly 0 and 1, checks that input outside [0, 1] is
 * clamped, and looks for jumps between neighbouring samples. Two flags in EaseCase switch the
 * range and monotonicity checks on, so curves that overshoot or bounce share one test body with
 * the plain ones.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

#include "engine/core/tween/Ease.h"

namespace engine {
namespace {

struct EaseCase {
  Ease ease;
  const char* name;
  bool staysInRange;  // never leaves [0, 1]
  // False for the bounces as well: they stay inside [0, 1] but fall back between touches.
  bool monotone;
};

// gtest finds this by argument-dependent lookup and prints the name in failures instead of the raw
// bytes of the struct.
void PrintTo(const EaseCase& c, std::ostream* os) {
  *os << c.name;
}

class TweenEase : public ::testing::TestWithParam<EaseCase> {};

TEST_P(TweenEase, EndsExactlyAndRunsWithoutJumps) {
  const EaseCase& c = GetParam();
  EXPECT_EQ(EvaluateEase(c.ease, 0.0), 0.0);
  EXPECT_EQ(EvaluateEase(c.ease, 1.0), 1.0);
  EXPECT_EQ(EvaluateEase(c.ease, -0.5), 0.0);
  EXPECT_EQ(EvaluateEase(c.ease, 3.0), 1.0);
  // NaN fails both t < 0 and t > 1, so a clamp built from those comparisons would let it through;
  // the result has to be 0.
  EXPECT_EQ(EvaluateEase(c.ease, std::numeric_limits<double>::quiet_NaN()), 0.0);

  // A wrong branch of a piecewise curve shows up as a jump or a step back.
  double prev = 0.0;
  for (int i = 1; i <= 2000; ++i) {
    const double v = EvaluateEase(c.ease, i / 2000.0);
    // Samples lie 1/2000 apart, so 0.05 allows a slope of up to 100, far more than a smooth
    // stretch needs, while badly joined pieces still fail.
    EXPECT_LT(std::abs(v - prev), 0.05) << "at " << i / 2000.0;
    if (c.staysInRange) {
      EXPECT_GE(v, 0.0);
      EXPECT_LE(v, 1.0);
    }
    if (c.monotone) {
      // The slack absorbs rounding where a curve is nearly flat.
      EXPECT_GE(v, prev - 1e-12) << "at " << i / 2000.0;
    }
    prev = v;
  }
}

INSTANTIATE_TEST_SUITE_P(TweenEases, TweenEase,
                         ::testing::Values(EaseCase{Ease::Linear, "Linear", true, true},
                                           EaseCase{Ease::InQuad, "InQuad", true, true},
                                           EaseCase{Ease::OutQuad, "OutQuad", true, true},
                                           EaseCase{Ease::InOutQuad, "InOutQuad", true, true},
                                           EaseCase{Ease::InCubic, "InCubic", true, true},
                                           EaseCase{Ease::OutCubic, "OutCubic", true, true},
                                           EaseCase{Ease::InOutCubic, "InOutCubic", true, true},
                                           EaseCase{Ease::InSine, "InSine", true, true},
                                           EaseCase{Ease::OutSine, "OutSine", true, true},
                                           EaseCase{Ease::InOutSine, "InOutSine", true, true},
                                           EaseCase{Ease::InBack, "InBack", false, false},
                                           EaseCase{Ease::OutBack, "OutBack", false, false},
                                           EaseCase{Ease::InOutBack, "InOutBack", false, false},
                                           EaseCase{Ease::InBounce, "InBounce", true, false},
                                           EaseCase{Ease::OutBounce, "OutBounce", true, false},
                                           EaseCase{Ease::OutElastic, "OutElastic", false, false}),
                         [](const ::testing::TestParamInfo<EaseCase>& info) {
                           // The name becomes part of the test name, so it must be unique within
                           // the suite and hold only letters, digits and underscores.
                           return std::string(info.param.name);
                         });

TEST(TweenEaseShape, KnownValues) {
  struct Point {
    Ease ease;
    double t;
    double expected;
  } const points[] = {
      {Ease::InQuad, 0.5, 0.25},        {Ease::OutQuad, 0.5, 0.75},
      {Ease::InOutQuad, 0.25, 0.125},   {Ease::InOutQuad, 0.75, 0.875},
      {Ease::OutCubic, 0.5, 0.875},     {Ease::InOutCubic, 0.25, 0.0625},
      {Ease::InOutSine, 0.5, 0.5},      {Ease::OutSine, 1.0 / 3.0, 0.5},
      {Ease::OutBounce, 1.0 / 2.75, 1}, {Ease::InBounce, 1.0 - 1.0 / 2.75, 0.0},
      {Ease::InOutBack, 0.5, 0.5},
  };
  for (const Point& p : points) {
    // Two of the values by hand: OutCubic at 0.5 is 1 - 0.5^3 = 0.875, and InOutCubic at 0.25 is 4
    // * 0.25^3 = 0.0625. InBounce mirrors OutBounce, so the touch at 1/2.75 with value 1 becomes 0
    // at 1 - 1/2.75.
    EXPECT_NEAR(EvaluateEase(p.ease, p.t), p.expected, 1e-12)
        << static_cast<int>(p.ease) << " at " << p.t;
  }
  // The overshooting curves do overshoot, on the side their name says.
  EXPECT_LT(EvaluateEase(Ease::InBack, 0.2), 0.0);
  EXPECT_GT(EvaluateEase(Ease::OutBack, 0.8), 1.0);
  EXPECT_GT(EvaluateEase(Ease::OutElastic, 0.1), 1.0);
}

}  // namespace
}  // namespace engine
