#pragma once

#include "engine/core/Math.h"

namespace ZOLT::MARBLE {

/// The path drawn along the map's background strips, and where the row list's level buttons
/// stand on it. The strip pictures (tools/artgen, MapStrip) draw the same curve: across a
/// strip `kStripHeight` tall the path swings `kSwing` either side of `kMiddle` on one period
/// of a sine, so it runs on smoothly from strip to strip.
/// Map coordinates: x from the map's left edge, y down from its top, in canvas units.
class MMMapPath final {
 public:
  static constexpr float kStripHeight = 1280.0f;
  static constexpr float kMiddle = 540.0f;
  static constexpr float kSwing = 300.0f;

  MMMapPath() = delete;

  /// The path's centre line across the map at depth `y`.
  static float X(float y);
  /// The path's length over one strip (the same for both pictures).
  static float StripLength();
  /// Centre of the button of `level` when `perStrip` buttons share each strip, spaced evenly
  /// along the path (not evenly in depth, so steep stretches do not crowd them together).
  static engine::Vec2 Spot(int level, float perStrip);
};

}  // namespace ZOLT::MARBLE
