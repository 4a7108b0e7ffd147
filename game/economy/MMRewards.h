#pragma once

#include <string>
#include <vector>

namespace ZOLT::MARBLE {

/// Hands out the rewards of the daily gift, the gift boxes, the lucky spin and the rewarded
/// videos: adds them to what the player owns, writes the store at once (a reward is never lost
/// to a crash right after it was shown) and keeps the run's list for the report.
class MMRewards final {
 public:
  MMRewards() = delete;

  /// Where a reward came from (a purchase: a paid gold pack).
  enum class Source { Daily, Gift, Spin, Video, Purchase };
  /// What it is.
  enum class Kind { Gold, Life, Destroy, Boom };

  struct Entry {
    Source source;
    Kind kind;
    int amount;
  };

  /// Adds `amount` (above 0) of `kind` (lives stop at 5) and flushes the store.
  static void Grant(Source source, Kind kind, int amount);

  /// Every reward granted in this run, oldest first.
  static const std::vector<Entry>& Granted();

  /// "daily", "gift", "spin", "video", "purchase".
  static const char* Name(Source source);
  /// "gold", "life", "Destroy", "Boom".
  static const char* Name(Kind kind);

  static void ResetForTests();
};

}  // namespace ZOLT::MARBLE
