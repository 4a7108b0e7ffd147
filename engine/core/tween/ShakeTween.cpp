/*
 * Plays a run of offsets around a base value read when the tween starts. The two static generators
 * turn a duration and swing settings into offsets, and the constructor frames them with zero keys.
 * Apply then interpolates between neighbouring keys and hands base plus offset to the setter.
 */
#include "engine/core/tween/ShakeTween.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Random.h"

namespace engine {

namespace {

// At least 1 and at most 10000, so a zero duration still gives one offset. 0.25 s at 10 per second
// rounds 2.5 up to 3.
int Swings(double duration, int perSecond) {
  const double n = std::round(std::max(perSecond, 1) * std::max(duration, 0.0));
  return static_cast<int>(std::clamp(n, 1.0, 10000.0));
}

}  // namespace

ShakeTween::ShakeTween(std::vector<Vec3> offsets, double duration, Getter getter, Setter setter)
    : Tween(duration), getter_(std::move(getter)), setter_(std::move(setter)) {
  keys_.reserve(offsets.size() + 2);
  keys_.push_back(Vec3{0.0f});
  keys_.insert(keys_.end(), offsets.begin(), offsets.end());
  keys_.push_back(Vec3{0.0f});
  SetEase(Ease::Linear);
}

std::vector<Vec3> ShakeTween::ShakeOffsets(double duration, const ShakeOptions& options) {
  Random random(options.seed);
  const int n = Swings(duration, options.vibrato);
  const float spread = std::clamp(options.randomness, 0.0f, 180.0f);
  std::vector<Vec3> out;
  out.reserve(static_cast<std::size_t>(n));
  float angle = random.Range(0.0f, 360.0f);
  for (int k = 0; k < n; ++k) {
    // Half a turn plus the stray, so at spread 0 successive directions are exactly opposite.
    if (k > 0) angle += 180.0f + random.Range(-spread, spread);
    const float fade = options.fadeOut ? static_cast<float>(n - k) / static_cast<float>(n) : 1.0f;
    const float z = options.strength.z != 0.0f ? random.Range(-1.0f, 1.0f) : 0.0f;
    const float rad = angle * kDeg2Rad;
    out.push_back(Vec3{std::cos(rad), std::sin(rad), z} * options.strength * fade);
  }
  return out;
}

std::vector<Vec3> ShakeTween::PunchOffsets(Vec3 punch, double duration, int vibrato,
                                           float elasticity) {
  const int n = Swings(duration, vibrato);
  const float back = std::clamp(elasticity, 0.0f, 1.0f);
  std::vector<Vec3> out;
  out.reserve(static_cast<std::size_t>(n));
  for (int k = 0; k < n; ++k) {
    const float fade = static_cast<float>(n - k) / static_cast<float>(n);
    // Four swings with elasticity 0.5 scale the punch by 1, -0.375, 0.5 and -0.125.
    out.push_back(punch * (k % 2 == 0 ? fade : -back * fade));
  }
  return out;
}

void ShakeTween::OnStart() {
  if (getter_) base_ = getter_();
}

void ShakeTween::Apply(double t, Motion) {
  const double x = std::clamp(t, 0.0, 1.0) * static_cast<double>(keys_.size() - 1);
  // Five keys make four spans: t = 0.6 gives x = 2.4, so key 2 and u = 0.4. The cap keeps t = 1 in
  // the last span with u = 1, on the closing zero key.
  const auto i = std::min(static_cast<std::size_t>(x), keys_.size() - 2);
  const auto u = static_cast<float>(x - static_cast<double>(i));
  const Vec3 offset = glm::mix(keys_[i], keys_[i + 1], u);
  if (setter_) setter_(base_ + offset);
}

}  // namespace engine
