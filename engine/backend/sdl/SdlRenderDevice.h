#pragma once

#include <memory>

#include "engine/render/RenderDevice.h"

struct SDL_Renderer;

namespace engine {

/// RenderDevice on an SDL_Renderer (a window's, or a software one on a surface). Text is
/// rasterised with SDL_ttf from the font's bytes; opened fonts are kept in a small cache.
class SdlRenderDevice final : public RenderDevice {
 public:
  /// Draws with `renderer`, which must outlive the device.
  explicit SdlRenderDevice(SDL_Renderer* renderer);
  ~SdlRenderDevice() override;

  SDL_Renderer* renderer() const { return renderer_; }

  int width() const override;
  int height() const override;
  TextureId CreateTexture(const Image& image, bool linearFilter = true) override;
  void DestroyTexture(TextureId id) override;
  void BeginFrame(Color clear) override;
  void DrawGeometry(TextureId texture, std::span<const DrawVertex> vertices,
                    std::span<const int> indices, BlendMode blend) override;
  void SetClip(const PixelRect& rect) override;
  void EndFrame() override {}
  /// What has been drawn so far into the current target (call before presenting a window).
  Image ReadPixels() override;
  Image RasterizeText(std::span<const std::uint8_t> fontBytes, std::string_view text,
                      int pixelSize, int wrapWidth) override;

  /// Live textures (for tests).
  std::size_t textureCount() const;

 private:
  struct State;
  SDL_Renderer* renderer_;
  std::unique_ptr<State> state_;
};

}  // namespace engine
