#pragma once

#include <algorithm>

namespace engine {

/// How a failed transfer is tried again: the waits double from `firstDelaySeconds` (1, 2, 4
/// ... seconds) up to `maxDelaySeconds`, and after `maxTries` tries in all the caller gives up.
/// A server that is down then costs a few bounded tries instead of a request every frame.
struct RetryPacing {
  int maxTries = 5;
  double firstDelaySeconds = 1.0;
  double maxDelaySeconds = 60.0;

  /// Whether another try may start after `failedTries` tries failed.
  bool MayTryAgain(int failedTries) const { return failedTries < maxTries; }

  /// The wait before the next try once `failedTries` (1 or more) tries failed.
  double DelayAfter(int failedTries) const {
    double delay = firstDelaySeconds;
    for (int i = 1; i < failedTries && delay < maxDelaySeconds; ++i) delay *= 2.0;
    return std::min(delay, maxDelaySeconds);
  }
};

}  // namespace engine
