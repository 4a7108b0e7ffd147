#pragma once

#include <memory>
#include <string>

#include "engine/backend/sdl/SdlRenderDevice.h"

struct SDL_Surface;

namespace engine {

/// A software renderer drawing into a memory surface of a fixed size: no window and no
/// video driver needed, for headless screenshots, tests and benchmarks.
class SdlOffscreen final {
 public:
  /// Null (and `error`) when the size is not positive or SDL cannot make the surface.
  static std::unique_ptr<SdlOffscreen> Create(int width, int height, std::string* error);
  ~SdlOffscreen();
  SdlOffscreen(const SdlOffscreen&) = delete;
  SdlOffscreen& operator=(const SdlOffscreen&) = delete;

  SdlRenderDevice& device() { return *device_; }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  SdlOffscreen() = default;

  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SdlRenderDevice> device_;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace engine
