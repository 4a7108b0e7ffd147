/*
 * Renders the scene off screen and returns the pixels or saves them as a PNG. CaptureFrame uses a
 * capturer for one picture, while a kept FrameCapturer reuses its renderer and text cache until
 * the size changes. Capture goes through CaptureImage, so both share that cache.
 */
#include "engine/backend/sdl/FrameCapture.h"

#include "engine/backend/sdl/SdlImage.h"
#include "engine/backend/sdl/SdlOffscreen.h"
#include "engine/render/RenderSystem.h"

namespace engine {

FrameCapturer::FrameCapturer() = default;

FrameCapturer::~FrameCapturer() {
  // Members would be destroyed in reverse order of declaration, offscreen first, so the order is
  // forced here.
  text_.reset();
  offscreen_.reset();
}

Image FrameCapturer::CaptureImage(RenderSystem& renderSystem, int width, int height,
                                  std::string* error) {
  if (!offscreen_ || offscreen_->width() != width || offscreen_->height() != height) {
    text_.reset();
    offscreen_ = SdlOffscreen::Create(width, height, error);
    // Both members are null now, so the next capture tries to create them again.
    if (!offscreen_) return {};
    text_ = std::make_unique<TextCache>();
  }
  renderSystem.DrawFrame(offscreen_->device(), *text_);
  Image pixels = offscreen_->device().ReadPixels();
  if (pixels.empty() && error) *error = "cannot read the offscreen pixels";
  return pixels;
}

bool FrameCapturer::Capture(RenderSystem& renderSystem, int width, int height,
                            const std::string& pngPath, std::string* error) {
  const Image pixels = CaptureImage(renderSystem, width, height, error);
  return !pixels.empty() && WritePng(pixels, pngPath, error);
}

bool CaptureFrame(Engine& engine, RenderSystem& renderSystem, int width, int height,
                  const std::string& pngPath, std::string* error) {
  if (&renderSystem.engine() != &engine) {
    if (error) *error = "the render system draws another engine";
    return false;
  }
  FrameCapturer capturer;
  return capturer.Capture(renderSystem, width, height, pngPath, error);
}

}  // namespace engine
