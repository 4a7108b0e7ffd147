#pragma once

#include <cstdint>

namespace engine {

/// The frame clock. Everything is kept in integer nanoseconds so that waits end on the
/// frame they should: with 1/60 s frames a float clock would end a 0.5 s wait a frame late.
class GameClock final {
 public:
  using Nanos = std::int64_t;
  static constexpr Nanos kSecond = 1'000'000'000;
  static constexpr Nanos kFixedStep = 20'000'000;      // 0.02 s
  static constexpr Nanos kMaximumDelta = kSecond / 3;  // a stalled frame counts as 1/3 s
  static constexpr int kMaxFixedStepsPerFrame = 16;

  /// Starts a frame whose real time since start-up is `realNow` (monotonic).
  void BeginFrame(Nanos realNow);

  /// Runs the fixed steps due this frame, calling step() for each.
  template <typename F>
  void RunFixedSteps(F&& step) {
    int n = 0;
    while (fixedNanos_ + kFixedStep <= scaledNanos_ && n < kMaxFixedStepsPerFrame) {
      fixedNanos_ += kFixedStep;
      inFixedStep_ = true;
      step();
      inFixedStep_ = false;
      ++n;
    }
    if (n == kMaxFixedStepsPerFrame) fixedNanos_ = scaledNanos_;  // drop the backlog
  }

  std::uint64_t frameCount() const { return frameCount_; }
  /// Scaled seconds since the previous frame (the fixed step inside a fixed update).
  double deltaTime() const;
  double unscaledDeltaTime() const { return static_cast<double>(unscaledDelta_) / kSecond; }
  double time() const { return static_cast<double>(scaledNanos_) / kSecond; }
  double realtimeSinceStartup() const { return static_cast<double>(realNanos_) / kSecond; }
  double fixedDeltaTime() const { return static_cast<double>(kFixedStep) / kSecond; }

  Nanos scaledNanos() const { return scaledNanos_; }
  Nanos realNanos() const { return realNanos_; }
  Nanos scaledDeltaNanos() const { return scaledDelta_; }
  Nanos unscaledDeltaNanos() const { return unscaledDelta_; }

  float timeScale() const { return timeScale_; }
  /// 0 freezes the scaled clock (and so sequences, tweens and fixed steps); negative is 0.
  void SetTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }

  bool inFixedStep() const { return inFixedStep_; }

 private:
  std::uint64_t frameCount_ = 0;
  Nanos realNanos_ = 0;
  Nanos scaledNanos_ = 0;
  Nanos fixedNanos_ = 0;
  Nanos unscaledDelta_ = 0;
  Nanos scaledDelta_ = 0;
  float timeScale_ = 1.0f;
  bool started_ = false;
  bool inFixedStep_ = false;
};

}  // namespace engine
