#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/backend/Backend.h"
#include "engine/input/InputScript.h"

namespace engine {

/// No window: frames of exactly 1/60 s as fast as the machine runs, with real time advancing
/// with the frames too, so a run is the same every time for the same seed and input script.
///
/// The backend stands for a window of its size: Start sets the Screen from it (letterboxed
/// like a real window when a design size is set), scripted positions are window pixels (a
/// press on a bar is dropped with its moves and release), and screenshots are of the whole
/// window, bars included.
class HeadlessBackend final : public Backend {
 public:
  using Screenshot = ScreenshotRequest;
  /// Draws the engine's current state into a `width` x `height` PNG; set by whoever owns the
  /// renderer.
  using CaptureFn = std::function<bool(Engine&, int width, int height, const std::string& path,
                                       std::string* error)>;

  HeadlessBackend(int width, int height) : width_(width), height_(height) {}

  void SetInputScript(InputScript script) { script_ = std::move(script); }
  void SetScreenshots(std::vector<Screenshot> shots) { shots_ = std::move(shots); }
  void SetCapture(CaptureFn capture) { capture_ = std::move(capture); }
  /// Frames listed for a screenshot that could not be written.
  int failedScreenshots() const override { return failedShots_; }

  int width() const { return width_; }
  int height() const { return height_; }
  /// The window is resized, as a user drags a window's edge: the Screen follows and the
  /// engine hears AppEvent::ScreenResized (when the size did change).
  void Resize(Engine& engine, int width, int height);

  bool Start(Engine& engine, std::string* error) override;
  void PumpEvents(Engine& engine, std::uint64_t frame) override;
  GameClock::Nanos Now(std::uint64_t frame) override;
  void EndFrame(Engine& engine, std::uint64_t frame) override;
  void Stop(Engine& engine) override;

 private:
  int width_;
  int height_;
  InputScript script_;
  std::set<int> pressedOnBar_;  // fingers whose press was dropped
  std::vector<Screenshot> shots_;
  CaptureFn capture_;
  int failedShots_ = 0;
};

}  // namespace engine
