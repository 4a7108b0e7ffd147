#pragma once

#include <cstdint>
#include <string>

#include "engine/core/GameClock.h"

namespace engine {

class Engine;

/// What drives the frame loop: a window with real time, or the headless runner with fixed
/// 1/60 s frames. The app picks one; the loop is the same for both.
class Backend {
 public:
  virtual ~Backend() = default;
  /// Opens devices and registers the backend's systems; false with a reason on failure.
  virtual bool Start(Engine& engine, std::string* error) = 0;
  /// Pushes this frame's input into the engine (and asks it to quit when the window closes).
  virtual void PumpEvents(Engine& engine, std::uint64_t frame) = 0;
  /// Real time since start-up to hand to the frame about to run.
  virtual GameClock::Nanos Now(std::uint64_t frame) = 0;
  /// After the frame: present it, or capture it.
  virtual void EndFrame(Engine& engine, std::uint64_t frame) = 0;
  virtual void Stop(Engine& engine) = 0;
  /// Screenshots asked for that could not be written.
  virtual int failedScreenshots() const { return 0; }
};

/// A frame to save as a PNG (--screenshot FILE@FRAME).
struct ScreenshotRequest {
  std::string path;
  std::uint64_t frame = 0;
};

}  // namespace engine
