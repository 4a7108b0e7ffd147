#pragma once

#include <memory>
#include <string>

#include "engine/render/Image.h"
#include "engine/render/TextCache.h"

namespace engine {

class Engine;
class RenderSystem;
class SdlOffscreen;

/// Draws the scene's current state (world and overlays, as RenderSystem::DrawFrame does)
/// into an offscreen software renderer of width x height and writes it as a PNG. The screen
/// size used by cameras and input is left alone. False with a reason when the offscreen
/// renderer cannot be made, `engine` is not the render system's, or the file cannot be written.
bool CaptureFrame(Engine& engine, RenderSystem& renderSystem, int width, int height,
                  const std::string& pngPath, std::string* error);

/// The same, keeping its offscreen renderer (and the textures on it) between captures of
/// one size: for runs that capture many frames.
class FrameCapturer final {
 public:
  FrameCapturer();
  ~FrameCapturer();
  FrameCapturer(const FrameCapturer&) = delete;
  FrameCapturer& operator=(const FrameCapturer&) = delete;

  /// The frame's pixels; empty (and `error`) on failure.
  Image CaptureImage(RenderSystem& renderSystem, int width, int height, std::string* error);
  bool Capture(RenderSystem& renderSystem, int width, int height, const std::string& pngPath,
               std::string* error);

 private:
  std::unique_ptr<TextCache> text_;  // destroyed before the offscreen it holds textures of
  std::unique_ptr<SdlOffscreen> offscreen_;
};

}  // namespace engine
