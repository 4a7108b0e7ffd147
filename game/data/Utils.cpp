#include "game/data/Utils.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/LocalClock.h"

namespace ZOLT::CORE {

namespace {

std::int64_t NowTicks() {
  if (engine::Engine::HasCurrent()) return engine::Engine::Current().localClock().NowTicks();
  static const engine::SystemLocalClock systemClock;
  return systemClock.NowTicks();
}

// The spacing in ticks, the product taken in single precision and cut to a whole number.
// Casting a float outside the 64-bit range is undefined, so those values are held at the ends.
std::int64_t SpacingTicks(float second) {
  const float ticks = second * static_cast<float>(engine::LocalClock::kTicksPerSecond);
  if (std::isnan(ticks)) return 0;
  // 2^63 is exactly representable as a float; anything at or beyond it is out of range.
  constexpr float kLimit = 9223372036854775808.0f;
  if (ticks >= kLimit) return std::numeric_limits<std::int64_t>::max();
  if (ticks <= -kLimit) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(ticks);
}

// now − recorded ≥ spacing, read as now ≥ recorded + spacing so nothing overflows: a due time
// past the end of the tick range is never reached, one before its start always is.
bool Elapsed(std::int64_t now, std::int64_t recorded, std::int64_t spacing) {
  std::int64_t due = 0;
  if (__builtin_add_overflow(recorded, spacing, &due)) return spacing < 0;
  return now >= due;
}

}  // namespace

std::unordered_map<std::string, std::int64_t>& Utils::_dicTagForTime() {
  static std::unordered_map<std::string, std::int64_t> tags;
  return tags;
}

bool Utils::ReadyTagForTime(const std::string& tag, float second) {
  auto& tags = _dicTagForTime();
  const std::int64_t now = NowTicks();
  const auto it = tags.find(tag);
  if (it == tags.end()) {
    tags.emplace(tag, now);
    return true;
  }
  return Elapsed(now, it->second, SpacingTicks(second));
}

void Utils::ResetTagForTime(const std::string& tag) {
  _dicTagForTime()[tag] = NowTicks();
}

void Utils::ResetInstanceForTests() {
  _dicTagForTime().clear();
}

}  // namespace ZOLT::CORE
