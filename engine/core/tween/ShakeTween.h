#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/tween/Tween.h"

namespace engine {

/// How a shake moves.
struct ShakeOptions {
  /// Largest offset per axis; z 0 keeps a 2D shake in the view plane.
  Vec3 strength{1.0f, 1.0f, 0.0f};
  /// Shakes per second.
  int vibrato = 10;
  /// Degrees (0 to 180) by which each shake's direction may stray from the reverse of the
  /// previous one.
  float randomness = 90.0f;
  /// Shakes get weaker toward the end.
  bool fadeOut = true;
  /// Same seed, same shake.
  std::uint64_t seed = 1;
};

/// A run of offsets about a base value read when the tween starts (a shake or a punch):
/// from the base through each offset in turn, at even times, and back to the base exactly.
/// Runs with the Linear ease unless told otherwise.
class ShakeTween final : public Tween {
 public:
  using Getter = std::function<Vec3()>;
  using Setter = std::function<void(Vec3)>;

  ShakeTween(std::vector<Vec3> offsets, double duration, Getter getter, Setter setter);

  /// Offsets of a random shake over `duration`.
  static std::vector<Vec3> ShakeOffsets(double duration, const ShakeOptions& options);
  /// Offsets of a punch: `punch`, then back past the base by `elasticity` (0 to 1) of it, and
  /// so on, weaker each time; `vibrato` swings per second.
  static std::vector<Vec3> PunchOffsets(Vec3 punch, double duration, int vibrato, float elasticity);

  const std::vector<Vec3>& offsets() const { return keys_; }
  Vec3 base() const { return base_; }

 private:
  void OnStart() override;
  void Apply(double t, Motion motion) override;

  std::vector<Vec3> keys_;  // base offset 0 at both ends
  Vec3 base_{0.0f};
  Getter getter_;
  Setter setter_;
};

}  // namespace engine
