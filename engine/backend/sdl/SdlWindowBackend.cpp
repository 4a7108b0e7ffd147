/*
 * Runs the engine on a real window: Start opens it, hands its device to the render system and
 * starts the clock, and Stop undoes this. In between, PumpEvents feeds input and EndFrame takes
 * any screenshots due before presenting. PumpEvents and EndFrame use the window unchecked, so they
 * need a successful Start first.
 */
#include "engine/backend/sdl/SdlWindowBackend.h"

#include <SDL.h>

#include "engine/backend/sdl/SdlImage.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"

namespace engine {

SdlWindowBackend::~SdlWindowBackend() = default;

bool SdlWindowBackend::Start(Engine&, std::string* error) {
  window_ = SdlWindow::Open(options_, error);
  if (!window_) return false;
  renderSystem_.SetDevice(&window_->device());
  renderSystem_.SetDrawingEnabled(true);
  startTicks_ = static_cast<std::int64_t>(SDL_GetPerformanceCounter());
  log::Info("[Window] - renderer '{}'", window_->rendererName());
  return true;
}

void SdlWindowBackend::PumpEvents(Engine& engine, std::uint64_t) {
  window_->PumpEvents(engine);
}

GameClock::Nanos SdlWindowBackend::Now(std::uint64_t) {
  const auto ticks = static_cast<std::int64_t>(SDL_GetPerformanceCounter()) - startTicks_;
  // With a counter of 10,000,000 per second, 25,000,000 ticks give 2 whole seconds plus 5,000,000
  // left over, which is 2.5 seconds in nanoseconds.
  const auto freq = static_cast<std::int64_t>(SDL_GetPerformanceFrequency());
  // Split to avoid overflow of ticks * 1e9 after a few hours at high counter rates.
  return ticks / freq * GameClock::kSecond + ticks % freq * GameClock::kSecond / freq;
}

void SdlWindowBackend::EndFrame(Engine&, std::uint64_t frame) {
  for (const ScreenshotRequest& s : shots_) {
    if (s.frame != frame) continue;
    // The frame is drawn but not yet shown; read it back before presenting.
    std::string err;
    const Image pixels = window_->device().ReadPixels();
    if (pixels.empty() || !WritePng(pixels, s.path, &err)) {
      log::Error("[Window] - [Screenshot] - frame {}: {}", frame,
                 err.empty() ? std::string("nothing was drawn") : err);
      ++failedShots_;
    } else {
      log::Info("[Window] - [Screenshot] - frame {} written to {}", frame, s.path);
    }
  }
  window_->Present();
}

void SdlWindowBackend::Stop(Engine&) {
  // Detached first, because destroying the window also destroys the device the render system
  // points to.
  renderSystem_.SetDevice(nullptr);
  window_.reset();
}

}  // namespace engine
