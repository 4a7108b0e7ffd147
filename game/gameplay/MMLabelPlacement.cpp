#include "game/gameplay/MMLabelPlacement.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ZOLT::MARBLE {

namespace {

// Each obstacle forbids the label's centre an open band of heights; the nearest allowed height
// is where it wants to be or an edge of one of those bands, so only those are tried.
struct Band {
  float low = 0.0f;
  float high = 0.0f;
  bool Holds(float y) const { return y > low && y < high; }
};

bool InArea(float y, float half, const LabelArea& area) {
  // A hair of slack: an edge candidate computed as `area.top - half` must count as inside.
  constexpr float kSlack = 1e-4f;
  return y - half >= area.bottom - kSlack && y + half <= area.top + kSlack;
}

}  // namespace

engine::Vec2 PlaceLabel(const LabelBox& wanted, std::span<const LabelBox> shown,
                        const LabelKeepOut& keepOut, const LabelArea& area, float gap) {
  const float x = wanted.center.x;
  // Kept for their storage: labels are placed on frames of play, which allocate nothing.
  thread_local std::vector<Band> labels;
  thread_local std::vector<Band> disc;
  thread_local std::vector<float> heights;
  if (heights.capacity() == 0) {
    constexpr std::size_t kUsual = 32;  // labels a burst of shots shows at once, with room
    labels.reserve(kUsual);
    disc.reserve(1);
    heights.reserve(2 * kUsual + 3);
  }
  labels.clear();
  disc.clear();
  heights.clear();
  for (const LabelBox& other : shown) {
    const bool sideBySide = std::abs(other.center.x - x) >= other.half.x + wanted.half.x + gap;
    if (sideBySide) continue;
    const float reach = other.half.y + wanted.half.y + gap;
    labels.push_back({other.center.y - reach, other.center.y + reach});
  }
  if (keepOut.radius > 0.0f) {
    // The box meets the disc while the centre's height is within half the box plus the
    // disc's half chord at the box's nearest side.
    const float dx = std::max(0.0f, std::abs(keepOut.center.x - x) - wanted.half.x);
    const float r = keepOut.radius + gap;
    if (dx < r) {
      const float reach = wanted.half.y + std::sqrt(r * r - dx * dx);
      disc.push_back({keepOut.center.y - reach, keepOut.center.y + reach});
    }
  }

  heights.push_back(wanted.center.y);
  for (const auto* bands : {&labels, &disc}) {
    for (const Band& b : *bands) {
      heights.push_back(b.low);
      heights.push_back(b.high);
    }
  }
  heights.push_back(area.bottom + wanted.half.y);
  heights.push_back(area.top - wanted.half.y);
  // Nearest first; on a tie the lower one, so a second label goes under the first. The order
  // is total (equal keys are equal heights), so an unstable sort gives the same list.
  std::sort(heights.begin(), heights.end(), [&](float a, float b) {
    const float da = std::abs(a - wanted.center.y), db = std::abs(b - wanted.center.y);
    return da != db ? da < db : a < b;
  });

  auto clearOf = [](const std::vector<Band>& bands, float y) {
    return std::none_of(bands.begin(), bands.end(), [y](const Band& b) { return b.Holds(y); });
  };
  for (const float y : heights) {
    if (InArea(y, wanted.half.y, area) && clearOf(disc, y) && clearOf(labels, y)) return {x, y};
  }
  for (const float y : heights) {
    if (InArea(y, wanted.half.y, area) && clearOf(disc, y)) return {x, y};
  }
  return wanted.center;
}

}  // namespace ZOLT::MARBLE
