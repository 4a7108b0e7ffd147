#include "engine/core/GameClock.h"

#include <cmath>

namespace engine {

void GameClock::BeginFrame(Nanos realNow) {
  Nanos delta = started_ ? realNow - realNanos_ : 0;
  started_ = true;
  if (delta < 0) delta = 0;
  realNanos_ = realNow;
  ++frameCount_;
  // A long stall (a breakpoint, a slow load) must not teleport the game forward.
  unscaledDelta_ = delta > kMaximumDelta ? kMaximumDelta : delta;
  scaledDelta_ = timeScale_ == 1.0f
                     ? unscaledDelta_
                     : static_cast<Nanos>(std::llround(static_cast<double>(unscaledDelta_) *
                                                       static_cast<double>(timeScale_)));
  scaledNanos_ += scaledDelta_;
}

double GameClock::deltaTime() const {
  if (inFixedStep_) return fixedDeltaTime();
  return static_cast<double>(scaledDelta_) / kSecond;
}

}  // namespace engine
