#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

namespace ZOLT::CORE {

/// Spaces out an action in real time by a text tag (the ads facade keeps interstitials apart
/// this way). Times are ticks of the local clock (Engine::Current().localClock()); they live in
/// memory only, so every run starts with no tags. Main thread only.
class Utils final {
 public:
  Utils() = delete;

  /// With a recorded time t for `tag`: true when now − t is at least `second` seconds, and t is
  /// left as it is. Without one: records now for `tag` and answers true. A clock set back before
  /// t answers false until it passes t + `second` again. A `second` that is not a number counts
  /// as 0; one too large for the tick range is never reached.
  static bool ReadyTagForTime(const std::string& tag, float second);
  /// Records now for `tag`, adding it when new.
  static void ResetTagForTime(const std::string& tag);

  /// Forgets every tag, as at the start of a run (for tests).
  static void ResetInstanceForTests();

 private:
  static std::unordered_map<std::string, std::int64_t>& _dicTagForTime();
};

}  // namespace ZOLT::CORE
