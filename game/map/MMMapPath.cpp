#include "game/map/MMMapPath.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace ZOLT::MARBLE {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kSteps = 1280;  // one step per canvas unit of depth

/// Path length from a strip's top to each step of depth.
const std::array<float, kSteps + 1>& Lengths() {
  static const std::array<float, kSteps + 1> table = [] {
    std::array<float, kSteps + 1> out{};
    const float dy = MMMapPath::kStripHeight / kSteps;
    for (int i = 1; i <= kSteps; ++i) {
      const float y0 = dy * static_cast<float>(i - 1), y1 = dy * static_cast<float>(i);
      out[static_cast<std::size_t>(i)] = out[static_cast<std::size_t>(i - 1)] +
                                         std::hypot(MMMapPath::X(y1) - MMMapPath::X(y0), dy);
    }
    return out;
  }();
  return table;
}

}  // namespace

float MMMapPath::X(float y) {
  const float strip = std::floor(y / kStripHeight);
  return kMiddle + kSwing * std::sin(2.0f * kPi * (y - strip * kStripHeight) / kStripHeight);
}

float MMMapPath::StripLength() {
  return Lengths().back();
}

engine::Vec2 MMMapPath::Spot(int level, float perStrip) {
  const float length = StripLength();
  // A whole spacing before the first level keeps it clear of the top bar that overlaps the map.
  const float along = (static_cast<float>(level) + 1.0f) * length / std::max(perStrip, 1.0f);
  const float strip = std::floor(along / length);
  const float rest = along - strip * length;
  const auto& table = Lengths();
  const auto next = std::upper_bound(table.begin(), table.end(), rest);
  const auto i = std::clamp<std::ptrdiff_t>(next - table.begin(), 1, kSteps);
  const float a = table[static_cast<std::size_t>(i - 1)], b = table[static_cast<std::size_t>(i)];
  const float t = b > a ? (rest - a) / (b - a) : 0.0f;
  const float dy = kStripHeight / kSteps;
  const float y = strip * kStripHeight + dy * (static_cast<float>(i - 1) + t);
  return {X(y), y};
}

}  // namespace ZOLT::MARBLE
