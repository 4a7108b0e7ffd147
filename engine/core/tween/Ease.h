#pragma once

namespace engine {

/// Easing curves of tweens. The names follow the usual convention: In starts slowly,
/// Out ends slowly, InOut does both.
enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InSine,
  OutSine,
  InOutSine,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  OutElastic,
};

/// The ease of a tween that sets none, and of time-scale ramps.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

/// Eased progress for linear progress `t`: exactly 0 for t <= 0 (and NaN), exactly 1 for
/// t >= 1, so a tween lands on its end value bit for bit. Back and Elastic overshoot [0, 1]
/// in between. An unknown enumerator value acts as Linear.
double EvaluateEase(Ease ease, double t);

}  // namespace engine
