#pragma once

#include <cstdint>
#include <memory>

#include "engine/render/RenderDevice.h"

struct SDL_Renderer;

namespace engine {

/// Whether small textures share atlas pages, so that draws of different sprites can go to the
/// renderer as one batch. Auto packs on accelerated renderers, where a texture switch costs
/// far more than on the software one.
enum class TexturePacking : std::uint8_t { Auto, Off, On };

/// RenderDevice on an SDL_Renderer (a window's, or a software one on a surface). Text is
/// rasterised with SDL_ttf from the font's bytes; opened fonts are kept in a small cache.
///
/// Consecutive DrawGeometry calls that share texture (or atlas page) and blend mode are
/// gathered and handed to SDL as one SDL_RenderGeometry call, in the order they were made;
/// the batch goes out before anything that could change how it draws (another texture or
/// blend, a clip, BeginFrame/EndFrame, ReadPixels, texture creation or destruction).
class SdlRenderDevice final : public RenderDevice {
 public:
  /// Draws with `renderer`, which must outlive the device.
  explicit SdlRenderDevice(SDL_Renderer* renderer, TexturePacking packing = TexturePacking::Auto);
  ~SdlRenderDevice() override;

  SDL_Renderer* renderer() const { return renderer_; }

  int width() const override;
  int height() const override;
  /// Images up to kMaxPackedSide on a side go to an atlas page when packing is on (with an
  /// edge-copied gutter, so filtering matches a texture of their own).
  TextureId CreateTexture(const Image& image, bool linearFilter = true) override;
  void DestroyTexture(TextureId id) override;
  void BeginFrame(Color clear) override;
  void DrawGeometry(TextureId texture, std::span<const DrawVertex> vertices,
                    std::span<const int> indices, BlendMode blend) override;
  void SetClip(const PixelRect& rect) override;
  void EndFrame() override;
  /// What has been drawn so far into the current target (call before presenting a window).
  Image ReadPixels() override;
  Image RasterizeText(std::span<const std::uint8_t> fontBytes, std::string_view text, int pixelSize,
                      int wrapWidth) override;

  static constexpr int kMaxPackedSide = 256;

  /// Live textures (for tests).
  std::size_t textureCount() const;
  /// Whether small textures are packed into atlas pages.
  bool packsTextures() const;
  /// SDL_RenderGeometry calls made since the last BeginFrame (for tests and benchmarks).
  int geometryCalls() const;

 protected:
  void ApplyViewport(const PixelRect& rect) override;

 private:
  struct State;
  void Flush();

  SDL_Renderer* renderer_;
  std::unique_ptr<State> state_;
};

}  // namespace engine
