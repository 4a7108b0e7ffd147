#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace engine::test {

/// Drives an engine with frames of a fixed rate, the way the headless backend does.
class FrameDriver {
 public:
  explicit FrameDriver(Engine& engine, int framesPerSecond = 60)
      : engine_(engine), fps_(framesPerSecond) {}
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      ++frame_;
      engine_.RunFrame(static_cast<GameClock::Nanos>(frame_ * GameClock::kSecond / fps_));
    }
  }
  /// Runs frames until `done` holds or `maxFrames` pass; returns the frames run.
  template <typename F>
  int StepUntil(F&& done, int maxFrames) {
    int n = 0;
    while (!done() && n < maxFrames) {
      Step();
      ++n;
    }
    return n;
  }

 private:
  Engine& engine_;
  int fps_;
  std::int64_t frame_ = 0;
};

}  // namespace engine::test
