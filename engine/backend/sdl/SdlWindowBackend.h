#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/backend/Backend.h"
#include "engine/backend/sdl/SdlWindow.h"

namespace engine {

class RenderSystem;

/// The windowed backend: real time from a monotonic clock, SDL events as input, and every
/// frame drawn by the render system into the window's device and presented.
class SdlWindowBackend final : public Backend {
 public:
  SdlWindowBackend(RenderSystem& renderSystem, SdlWindow::Options options)
      : renderSystem_(renderSystem), options_(std::move(options)) {}
  ~SdlWindowBackend() override;

  bool Start(Engine& engine, std::string* error) override;
  void PumpEvents(Engine& engine, std::uint64_t frame) override;
  GameClock::Nanos Now(std::uint64_t frame) override;
  void EndFrame(Engine& engine, std::uint64_t frame) override;
  void Stop(Engine& engine) override;

  SdlWindow* window() { return window_.get(); }
  void SetScreenshots(std::vector<ScreenshotRequest> shots) { shots_ = std::move(shots); }
  int failedScreenshots() const override { return failedShots_; }

 private:
  RenderSystem& renderSystem_;
  SdlWindow::Options options_;
  std::unique_ptr<SdlWindow> window_;
  std::int64_t startTicks_ = 0;
  std::vector<ScreenshotRequest> shots_;
  int failedShots_ = 0;
};

}  // namespace engine
