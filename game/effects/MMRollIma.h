#pragma once

#include <limits>

#include "engine/core/Component.h"

namespace engine::ui {
class Image;
}

namespace ZOLT::MARBLE {

/// The law gauge of adventure levels: a filled image that rises smoothly (at most a quarter
/// of its length per second) or shows the time left.
///
/// Scene fields: "LoadBar" (a filled image), "_loadBarBegin", "_loadBarEnd".
class MMRollIma final : public engine::Component {
 public:
  /// Fill gained per second of game time while rising.
  static constexpr float kRiseSpeed = 0.25f;

  void Bind(engine::Fields& fields) override;

  /// Animates the fill up to min(value, limit) / limit (a drop is at once).
  void _RollImaRight(float value, float limit);
  /// Sets the fill at once to max(limit - value, 0) / limit.
  void _RollImaLeft(float value, float limit);
  /// The rise itself: each frame the fill grows by frame time x 0.25 until it reaches
  /// value / limit; a target at or below the current fill is set at once. A limit of 0 or
  /// less is taken as an empty gauge.
  engine::Sequence _NumberFillAmount(float value, float limit);

  engine::ui::Image* LoadBar = nullptr;
  float _loadBarBegin = 0.0f;
  float _loadBarEnd = 1.0f;

 private:
  engine::SequenceHandle _rolling{*this};
  /// The fill the last rise was started towards (none yet: NaN equals nothing).
  float _rollTarget = std::numeric_limits<float>::quiet_NaN();
};

}  // namespace ZOLT::MARBLE
