/*
 * Turns linear progress into eased progress with closed formulas and no stored state. EvaluateEase
 * settles both ends first, so the switch only sees values strictly between 0 and 1.
 */
#include "engine/core/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr double kBack = 1.70158;
constexpr double kBackInOut = kBack * 1.525;

// Four pieces of one parabola, shifted so that neighbours meet: at t = 1/2.75 the first gives 1,
// and the second gives 0.25 + 0.75 = 1.
double OutBounce(double t) {
  constexpr double n = 7.5625;
  constexpr double d = 2.75;
  if (t < 1.0 / d) return n * t * t;
  if (t < 2.0 / d) {
    t -= 1.5 / d;
    return n * t * t + 0.75;
  }
  if (t < 2.5 / d) {
    t -= 2.25 / d;
    return n * t * t + 0.9375;
  }
  t -= 2.625 / d;
  return n * t * t + 0.984375;
}

}  // namespace

double EvaluateEase(Ease ease, double t) {
  // Written as a negation because comparisons with NaN are false, so NaN leaves here too.
  if (!(t > 0.0)) return 0.0;
  if (t >= 1.0) return 1.0;
  constexpr double pi = std::numbers::pi;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return 1.0 - (1.0 - t) * (1.0 - t);
    case Ease::InOutQuad:
      return t < 0.5 ? 2.0 * t * t : 1.0 - std::pow(-2.0 * t + 2.0, 2.0) / 2.0;
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic:
      return 1.0 - std::pow(1.0 - t, 3.0);
    case Ease::InOutCubic:
      return t < 0.5 ? 4.0 * t * t * t : 1.0 - std::pow(-2.0 * t + 2.0, 3.0) / 2.0;
    case Ease::InSine:
      return 1.0 - std::cos(t * pi / 2.0);
    case Ease::OutSine:
      return std::sin(t * pi / 2.0);
    case Ease::InOutSine:
      return -(std::cos(pi * t) - 1.0) / 2.0;
    case Ease::InBack:
      return (kBack + 1.0) * t * t * t - kBack * t * t;
    case Ease::OutBack: {
      const double u = t - 1.0;
      return 1.0 + (kBack + 1.0) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack: {
      // Both halves meet at 0.5: there u is 1 and v is -1.
      const double u = 2.0 * t;
      if (t < 0.5) return u * u * ((kBackInOut + 1.0) * u - kBackInOut) / 2.0;
      const double v = u - 2.0;
      return (v * v * ((kBackInOut + 1.0) * v + kBackInOut) + 2.0) / 2.0;
    }
    case Ease::InBounce:
      return 1.0 - OutBounce(1.0 - t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::OutElastic:
      // At t = 1 this formula would give about 1.0005, which is why the exit above supplies the
      // exact 1.
      return std::pow(2.0, -10.0 * t) * std::sin((10.0 * t - 0.75) * (2.0 * pi / 3.0)) + 1.0;
  }
  return t;
}

}  // namespace engine
