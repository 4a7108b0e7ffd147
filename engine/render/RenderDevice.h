#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/Image.h"

namespace engine {

using TextureId = std::uint32_t;  // 0 = none (draws untextured, white)

enum class BlendMode : std::uint8_t { Alpha, Additive, Multiply };

/// One vertex of 2D geometry in screen pixels (origin top-left, y down, as devices use).
struct DrawVertex {
  Vec2 position;
  Color color;
  Vec2 uv;
};

/// Integer rectangle in screen pixels, origin top-left.
struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
};

/// What the renderers draw on: a window's renderer, an offscreen one, or a recorder in tests.
/// Every call is made on the main thread between BeginFrame and EndFrame.
class RenderDevice {
 public:
  RenderDevice();
  virtual ~RenderDevice();
  RenderDevice(const RenderDevice&) = delete;
  RenderDevice& operator=(const RenderDevice&) = delete;

  /// Unique for each device made in this process: texture caches key by it, since a new
  /// device may reuse a dead one's address.
  std::uint64_t serial() const { return serial_; }
  /// The live device with that serial, or null once it is gone (main thread only).
  static RenderDevice* FindLive(std::uint64_t serial);

  virtual int width() const = 0;  // output size in pixels
  virtual int height() const = 0;

  /// Limits the frame to a rectangle of the output (the game's screen between letterbox
  /// bars): positions and clips from here on are relative to it and nothing draws outside
  /// it. An empty rect (w = 0) is the whole output again. BeginFrame still clears the whole
  /// output.
  void SetViewport(const PixelRect& rect);
  /// The rectangle set; w = 0 when it is the whole output.
  const PixelRect& viewport() const { return viewport_; }
  /// Size of what is drawn on: the viewport's, or the output's without one.
  int drawWidth() const { return viewport_.w > 0 ? viewport_.w : width(); }
  int drawHeight() const { return viewport_.w > 0 ? viewport_.h : height(); }

  /// Uploads pixels; returns 0 when the device cannot hold them.
  virtual TextureId CreateTexture(const Image& image, bool linearFilter = true) = 0;
  virtual void DestroyTexture(TextureId id) = 0;

  virtual void BeginFrame(Color clear) = 0;
  /// Triangles (three indices each) with the texture modulated by the vertex colours.
  virtual void DrawGeometry(TextureId texture, std::span<const DrawVertex> vertices,
                            std::span<const int> indices, BlendMode blend) = 0;
  /// Limits drawing to a rectangle (scroll views); an empty rect (w = 0) removes the limit.
  virtual void SetClip(const PixelRect& rect) = 0;
  virtual void EndFrame() = 0;
  /// The last finished frame's pixels (for screenshots).
  virtual Image ReadPixels() = 0;

  /// Renders UTF-8 text to pixels with a font's bytes (TrueType) at a pixel size; white text
  /// on transparent, so colour comes from the vertices. Empty on failure.
  virtual Image RasterizeText(std::span<const std::uint8_t> fontBytes, std::string_view text,
                              int pixelSize, int wrapWidth) = 0;

 protected:
  /// Makes the device draw into `rect` (already checked; w = 0 is the whole output).
  virtual void ApplyViewport(const PixelRect& rect) = 0;

 private:
  std::uint64_t serial_;
  PixelRect viewport_;
};

}  // namespace engine
